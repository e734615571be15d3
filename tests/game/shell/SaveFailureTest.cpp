// A save that fails mid-run (the disk filled up, the data folder went read-only or away) must not
// cost the player their session's progress without a word: they are told once, in their language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtil.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/data/DataManage.h"
#include "game/shell/TipManager.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

// The toasts on screen, by their words.
std::vector<std::string> Toasts() {
  std::vector<std::string> out;
  TipManager* tips = TipManager::Instance();
  if (!tips) return out;
  for (const auto& c : tips->gameObject()->children())
    if (c->name() == "SimpleTip" && c->activeSelf())
      out.push_back(c->Find("Describe")->GetComponent<engine::Text>()->text);
  return out;
}

TEST(SaveFailure, ThePlayerIsToldOncePerSessionInTheirLanguage) {
  struct Case {
    const char* lang;
    const char* words;
  } cases[] = {
      {"en", "Could not save your progress"},
      {"ch", "无法保存进度"},
      {"jp", "セーブできませんでした"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    World::Options o;
    o.boot = false;
    o.width = 568;
    o.height = 320;
    World w(o);
    const engine::SystemLanguage before = engine::Application::systemLanguage();
    engine::Application::SetLanguageOverride(engine::PlatformLanguageValue(c.lang));
    w.Boot();
    w.Frames(2);
    DataManage& data = DataManage::Instance();
    data.SetBarrierData(data.GetBarrierData());
    w.Frames(1);
    EXPECT_TRUE(Toasts().empty()) << "a save that works says nothing";

    // From here every write fails as on a full disk.
    using engine::FileUtil::testing::WriteFault;
    engine::FileUtil::testing::SetWriteFaultHook([](auto) { return WriteFault::Fail; });
    struct Healed {
      ~Healed() { engine::FileUtil::testing::SetWriteFaultHook({}); }
    } healed;  // however this case ends, the next test writes again
    engine::Log::Clear();
    data.SetBarrierData(data.GetBarrierData());
    w.Frames(1);
    EXPECT_EQ(Toasts(), std::vector<std::string>{c.words});
    ASSERT_EQ(w.Run("wait 2.5"), "");
    data.SetLevelData(data.levelList.front());
    AudioManager::Instance().SoundValue(0.5f);
    w.Frames(1);
    EXPECT_TRUE(Toasts().empty()) << "told once, not at every save";
    EXPECT_EQ(engine::Log::Count("could not be saved: the progress of this session may be lost"), 1u);
    EXPECT_EQ(engine::Log::Count("the player was told that saving failed"), 1u);
    engine::Application::setSystemLanguage(before);
  }
}

}  // namespace
}  // namespace shelltest
