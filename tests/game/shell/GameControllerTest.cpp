#include "game/base/GameController.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "game/anim/ClickEffects.h"
#include "engine/ui/Canvas.h"
#include "game/data/UtilPath.h"
#include "game/framework/TQEventManager.h"
#include "game/framework/TQSchedule.h"
#include "game/menu/MainFrame.h"
#include "game/shell/FrameManager.h"
#include "game/sdk/ChannelManager.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

TEST(GameControllerScale, CanvasUnitsPerPixelForTheScreensThatMatter) {
  struct Case {
    float w, h, scale;
  } cases[] = {
      {1080, 1920, 640.f / 1080.f},  // 1136 / r = 639 < 640: fitted by the width
      {1920, 1080, 640.f / 1080.f},  // landscape: by the short side, as the canvas is fitted
      {2340, 1080, 640.f / 1080.f},
      {1536, 2048, 1136.f / 2048.f},  // 1136 / r = 852: fitted by the long side
      {2048, 1536, 1136.f / 2048.f},
      {1024, 768, 1136.f / 1024.f},
      {640, 1136, 1136.f / 1136.f},  // exactly 1136 / r = 640 takes the long-side branch
      {1136, 640, 1.f},              // the reference screen: one unit per pixel
      {800, 800, 1136.f / 800.f},    // square: r = 1
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GameController::ComputeUIScale(c.w, c.h), c.scale, 1e-5f) << c.w << " x " << c.h;
  EXPECT_NEAR(GameController::ComputeUIScale(1080, 1920), 0.5926f, 1e-4f);
  EXPECT_NEAR(GameController::ComputeUIScale(1536, 2048), 0.5547f, 1e-4f);
}

TEST(GameControllerChannel, TableIsExactAndFallsBackToTheDefault) {
  const std::pair<const char*, const char*> cases[] = {
      {"appstore", "Config/ChannelAppStoreCfg"},  {"googleplay", "Config/ChannelGooglePlayCfg"},
      {"taptap", "Config/ChannelTapTapCfg"},      {"oppo", "Config/ChannelOppoCfg"},
      {"vivo", "Config/ChannelVivoCfg"},          {"m4399", "Config/ChannelM4399Cfg"},
      {"m233", "Config/ChannelM233Cfg"},          {"review", "Config/ChannelReviewNoAdsCfg"},
      {"GooglePlay", "Config/ChannelDefualtCfg"}, {"", "Config/ChannelDefualtCfg"},
      {"oppo ", "Config/ChannelDefualtCfg"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(GameController::ChannelConfigPath(name), path) << name;
}

TEST(GameControllerStartUp, RunsItsStepsAndOpensTheMenuOnTheFirstFrame) {
  World w(false, 1080, 1920);
  engine::Application::setTargetFrameRate(-1);
  engine::Application::setRunInBackground(false);
  engine::Application::setMultiTouchEnabled(true);
  w.Boot();

  GameController* gc = GameController::Instance();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_TRUE(engine::Application::runInBackground());
  EXPECT_NE(Tanquil::TQEventManager::Existing(), nullptr);
  EXPECT_NE(Tanquil::TQSchedule::Existing(), nullptr);
  EXPECT_NEAR(gc->UIScale(), 640.f / 1080.f, 1e-5f);
  EXPECT_NE(TQChannel::ChannelManager::Existing(), nullptr) << "the channel configuration is loaded";
  // A portrait screen is relatively taller than the reference: the scaler matches the width.
  EXPECT_EQ(w.canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0.f);
  // Nothing of the first frame has happened yet.
  EXPECT_EQ(FrameManager::Instance()->MainFrame(), nullptr);
  EXPECT_TRUE(engine::Application::multiTouchEnabled());

  w.Frames(1);
  EXPECT_FALSE(engine::Application::multiTouchEnabled());
  ASSERT_NE(FrameManager::Instance()->MainFrame(), nullptr);
  EXPECT_EQ(FrameManager::Instance()->MainFrame()->gameObject()->name(), "MainFrame");
  EXPECT_EQ(gc->CurLevel(), 0);
  EXPECT_TRUE(gc->isInput);
}

TEST(GameControllerStartUp, GameLanguageFollowsTheSystemLanguage) {
  using L = engine::SystemLanguage;
  const std::pair<L, const char*> cases[] = {
      {L::Chinese, "ch"},
      {L::ChineseSimplified, "ch"},
      {L::ChineseTraditional, "ch"},
      {L::Japanese, "jp"},
      {L::Korean, "en"},
      {L::English, "en"},
      {L::French, "en"},
      {L::Unknown, "en"},
  };
  for (const auto& [lang, code] : cases) {
    World w(false);
    engine::Application::setSystemLanguage(lang);
    w.Boot();
    w.Frames(1);
    EXPECT_EQ(GameController::Instance()->gameLanguage, code) << engine::ToString(lang);
    // Pictures and spoken clips follow the same language, the Chinese files being the default.
    EXPECT_EQ(engine::AssetDatabase::Current().languageVariant(), std::string(code) == "ch" ? "" : code)
        << engine::ToString(lang);
  }
}

TEST(GameControllerStartUp, OnlyTheFirstControllerBecomesTheInstance) {
  World w;
  GameController* first = GameController::Instance();
  engine::SceneObject* other = w.runtime.CreateRoot("Second");
  other->AddComponent<GameController>();
  EXPECT_EQ(GameController::Instance(), first);
}

// Records what the controller's after-frame work did, in order.
struct FrameLog {
  static inline std::vector<std::string> seen;
  static void Tick(float dt) { seen.push_back("schedule " + std::to_string(static_cast<int>(dt * 600 + 0.5f))); }
  static void Escape1() { seen.push_back("escape 1"); }
  static void Escape2() { seen.push_back("escape 2"); }
  static void Event(const std::string& tag, const Tanquil::TQEventArgs&) { seen.push_back("event " + tag); }
};

TEST(GameControllerFrame, SchedulerRunsWithTheFrameTimeAndRemovalsAreFlushed) {
  World w;
  FrameLog::seen.clear();
  int target = 0;
  Tanquil::TQSchedule::SP().AddScheduleEntry(&FrameLog::Tick, &target);
  w.Frames(2);
  // The frame time, 1/60 s, in 600ths of a second.
  EXPECT_EQ(FrameLog::seen, (std::vector<std::string>{"schedule 10", "schedule 10"}));

  Tanquil::TQEventManager& bus = Tanquil::TQEventManager::SP();
  bus.AddEvent("x", &FrameLog::Event, &target);
  bus.RemoveEvent("x", &target);
  EXPECT_TRUE(bus.IsRemoveDirty());
  w.Frames(1);
  EXPECT_FALSE(bus.IsRemoveDirty());
  const auto* list = bus.TagList("x");
  EXPECT_TRUE(list == nullptr || list->empty());
}

TEST(GameControllerFrame, BackKeyRunsEveryHandlerInOrder) {
  World w;
  FrameLog::seen.clear();
  // The plug-in bridge may have added its exit-game handler at start-up.
  const size_t before = GameController::EscapeButtonMethod.count();
  GameController::EscapeButtonMethod.add(&FrameLog::Escape1);
  // The plug-in registers from its own thread.
  std::thread([] { GameController::EscapeButtonMethod.add(&FrameLog::Escape2); }).join();
  EXPECT_EQ(GameController::EscapeButtonMethod.count(), before + 2);
  w.Frames(2);
  EXPECT_TRUE(FrameLog::seen.empty()) << "handlers run only when the key goes down";
  ASSERT_EQ(w.Run("key escape\nframes 1"), "");
  EXPECT_EQ(FrameLog::seen, (std::vector<std::string>{"escape 1", "escape 2"}));

  FrameLog::seen.clear();
  GameController::EscapeButtonMethod.remove(&FrameLog::Escape1);
  ASSERT_EQ(w.Run("key escape\nframes 1"), "");
  EXPECT_EQ(FrameLog::seen, (std::vector<std::string>{"escape 2"}));
}

void ExpectAt(ClickEffects* effect, engine::Vector2 local) {
  const engine::Vector3 p = effect->transform()->localPosition();
  EXPECT_NEAR(p.x, local.x, 1e-3f);
  EXPECT_NEAR(p.y, local.y, 1e-3f);
}

// A press and release at a window point, as a finger would make it.
void TapAt(World& w, engine::Vector2 window) {
  engine::InputState::Get().Push(engine::PointerInput{engine::PointerInput::Type::Down, 0, window});
  w.Frames(1);
  engine::InputState::Get().Push(engine::PointerInput{engine::PointerInput::Type::Up, 0, window});
  w.Frames(1);
}

TEST(GameControllerTapEffect, PooledOverEffectsSurfacesOnlyWhileInputIsOn) {
  World w;
  w.Frames(2);
  GameController* gc = GameController::Instance();
  const engine::Vector2 onBackground{100, 100};  // the title screen's background, tagged "Effects"

  gc->isInput = false;
  TapAt(w, onBackground);
  EXPECT_TRUE(gc->effects().empty());
  gc->isInput = true;

  TapAt(w, onBackground);
  ASSERT_EQ(gc->effects().size(), 1u);
  ClickEffects* first = gc->effects()[0].get();
  EXPECT_EQ(first->gameObject()->parent(), w.canvas);
  // At the tap, in the canvas's own units (one per pixel on the reference screen).
  ExpectAt(first, {100 - 568, 320 - 100});

  // How long the rings take is the effect's business; the pool goes by its flag alone.
  first->isPlaying = false;  // still showing: the next tap makes a second one
  TapAt(w, {900, 120});
  ASSERT_EQ(gc->effects().size(), 2u);
  ClickEffects* second = gc->effects()[1].get();

  first->PlayEnd();
  second->PlayEnd();
  TapAt(w, {200, 150});  // both free: the first is reused
  ASSERT_EQ(gc->effects().size(), 2u);
  ExpectAt(first, {200 - 568, 320 - 150});
  ExpectAt(second, {900 - 568, 320 - 120});

  TapAt(w, {568 + 180, 320 + 220});  // the more-games button is not an "Effects" surface
  EXPECT_EQ(gc->effects().size(), 2u);
}

TEST(GameControllerLinks, OtherGameOpensOnlyForAValidButtonNumber) {
  World w;
  std::vector<std::string> opened;
  engine::Application::SetUrlOpener([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  GameController* gc = GameController::Instance();
  gc->androidName = {"com.a.one", "com.a.two"};
  for (const char* name : {"1", "0", "2", "-1", "x", "1a", "", " 1"}) {
    engine::SceneObject* button = w.runtime.CreateRoot(name);
    gc->OtherGame(button);
  }
  gc->MoerGame();
  gc->DianZan();
  engine::Application::SetUrlOpener({});
  EXPECT_EQ(opened,
            (std::vector<std::string>{UtilPath::androidOtherURL + "com.a.two", UtilPath::androidOtherURL + "com.a.one",
                                      UtilPath::androidMoreURL, UtilPath::androidFavoURL}));
}

}  // namespace
}  // namespace shelltest
