/*
 * Boots whole games and works the main menu with scripted taps, then reads the outcome from the
 * live menu, PlayerPrefs, AudioManager and the recorded URL calls. Run gives back "" when its
 * commands succeed, so comparing with "" also checks the expectations inside a script. Two tests
 * need a restart: they boot a second world on the data folder of the first, which has to be closed
 * by then.
 */
#include "game/menu/MainFrame.h"

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageWords.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/shell/FrameManager.h"
#include "game/shell/NodeManager.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

// Looked up anew on each call, because every world boots a menu of its own. Null when the main
// frame is of another type; call it only after a boot.
MainFrame* Menu() { return dynamic_cast<MainFrame*>(FrameManager::Instance()->MainFrame()); }

TEST(MainFrameIntro, OpensByItselfOnceOnAFreshGameAndAlwaysFromItsButton) {
  fs::path data;
  {
    World w;
    data = w.dataDir;
    // The folder must outlive this world, since the second boot reads its state; that world takes
    // the ownership over.
    w.ownsData = false;
    w.Frames(2);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("isGet"));
    ASSERT_EQ(w.Run("tap startBtn\nframes 1\nexpect active selectPanel\nexpect node BeginNode"), "");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isGet"), 1);
    ASSERT_EQ(w.Run("tap btnClose\nframes 1\ntap backMainBtn\nframes 1\ntap startBtn\nframes 1"), "");
    // The node stays around after closing, so its active flag is checked here. After the restart
    // it has not been made at all, hence the null check there.
    EXPECT_FALSE(NodeManager::GetNode("BeginNode")->gameObject()->activeSelf()) << "not a second time";
    ASSERT_EQ(w.Run("tap backMainBtn\ntap openingBtn\nframes 1\nexpect node BeginNode"), "");
  }
  World again(World::Options{true, 1136, 640, data, {}});
  again.ownsData = true;
  again.Frames(2);
  ASSERT_EQ(again.Run("tap startBtn\nframes 1\nexpect active selectPanel"), "");
  EXPECT_EQ(NodeManager::GetNode("BeginNode"), nullptr) << "not after a restart either";
}

TEST(MainFrameIntro, NeverOpensByItselfOnceALevelHasBeenPassed) {
  World w(false);
  // An unlock level of 2 means level 1 has been passed. With isGet still unset, it is this record
  // alone that holds the introduction back, and the flag stays unwritten.
  w.WriteSave("Set.json", R"({"maxLevel":29,"unlockLevel":2,"unlock1":false,"unlock2":false})");
  w.Boot();
  w.Frames(2);
  ASSERT_EQ(w.Run("tap startBtn\nframes 1"), "");
  EXPECT_EQ(NodeManager::GetNode("BeginNode"), nullptr);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("isGet"));
}

TEST(MainFrameSound, ToggleShowsTheSavedStateWithoutChangingItAndSwitchesOnTap) {
  fs::path data;
  {
    World w;
    data = w.dataDir;
    w.ownsData = false;
    w.Frames(2);
    // The toggle reads the other way round from the sound: off means audible, on means muted.
    EXPECT_FALSE(Menu()->audioBtn->isOn());
    EXPECT_FALSE(AudioManager::Instance().MusicMute());
    EXPECT_GE(w.audio->Count(engine::AudioEvent::Kind::Play, "bg"), 1u) << "the menu starts the music";
    ASSERT_EQ(w.Run("tap audioBtn\nframes 1"), "");
    EXPECT_TRUE(Menu()->audioBtn->isOn());
    EXPECT_TRUE(AudioManager::Instance().MusicMute());
  }
  World again(World::Options{true, 1136, 640, data, {}});
  again.ownsData = true;
  again.Frames(2);
  ASSERT_NE(Menu(), nullptr);
  EXPECT_TRUE(Menu()->audioBtn->isOn());
  EXPECT_TRUE(AudioManager::Instance().MusicMute()) << "showing the saved state must not unmute";
  ASSERT_EQ(again.Run("tap audioBtn\nframes 1"), "");
  EXPECT_FALSE(AudioManager::Instance().MusicMute());
}

TEST(MainFrameTitle, PictureFollowsGameAndSystemLanguage) {
  using L = engine::SystemLanguage;
  // A game language shares one picture; a device language the game does not speak (Korean) and a
  // Chinese device that names its script keep titles of their own.
  struct Case {
    L lang;
    const char* picture;
    const char* words;
  } cases[] = {{L::Korean, "ko_mz", "리모컨 수수께끼 📺"},      {L::English, "mz", "Remote Riddles 📺"},
               {L::French, "mz", "Remote Riddles 📺"},          {L::Chinese, "mz", "遥控谜题 📺\nRemote Riddles"},
               {L::ChineseSimplified, "ch1_mz", "遥控谜题 📺"}, {L::ChineseTraditional, "ch1_mz", "遥控谜题 📺"},
               {L::Japanese, "mz", "リモコンなぞなぞ 📺"}};
  for (const Case& c : cases) {
    // Made unbooted, so that the language is set before the menu starts and chooses its title.
    World w(false);
    engine::Application::setSystemLanguage(c.lang);
    w.Boot();
    w.Frames(1);
    ASSERT_NE(Menu(), nullptr);
    engine::Image* title = Menu()->title.get();
    ASSERT_TRUE(title->sprite) << engine::ToString(c.lang);
    EXPECT_EQ(title->sprite->name, c.picture) << engine::ToString(c.lang);
    engine::SceneObject* words = title->gameObject()->Find(engine::ImageWords::kChildName);
    ASSERT_NE(words, nullptr) << engine::ToString(c.lang);
    EXPECT_EQ(words->GetComponent<engine::Text>()->text, c.words) << engine::ToString(c.lang);
    // Shown at its native size.
    EXPECT_EQ(title->rectTransform()->sizeDelta, title->sprite->size());
  }
}

TEST(MainFrameButtons, RateAndMoreGamesOpenTheStoreLinks) {
  World w;
  w.Frames(2);
  std::vector<std::string> opened;
  engine::Application::SetUrlOpener([&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  });
  ASSERT_EQ(w.Run("tap dianZanBtn\ntap moergameBtn\nframes 1"), "");
  // The opener is static and its lambda refers to the local vector, so it is taken out before the
  // test returns.
  engine::Application::SetUrlOpener({});
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_NE(opened[0], opened[1]);
}

}  // namespace
}  // namespace shelltest
