#include "game/shell/FrameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/automation/SceneFacts.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/menu/MainFrame.h"
#include "game/play/LevelFrame.h"
#include "game/sdk/EXADSManager.h"
#include "game/base/GameController.h"
#include "game/shell/NodeManager.h"
#include "tests/game/shell/GameWorld.h"

namespace shelltest {
namespace {

// Banner requests as the ads facade passes them on.
class BannerLog : public IADSAdapter {
public:
  // Not owned: points at the fixture's vector, and TearDown unplugs the adapter before that vector
  // goes.
  std::vector<std::string>* seen;
  explicit BannerLog(std::vector<std::string>* s) : seen(s) {}
  void ShowBanner(const std::string&) override { seen->push_back("show"); }
  void ShowBanner(const std::string&, engine::Vector3, const engine::Camera*) override { seen->push_back("show"); }
  void HideBanner(const std::string&) override { seen->push_back("hide"); }
  void ForceUpdatePosition(const std::string&, int32_t, int32_t) override {}
  void PreLoadInterstitial() override {}
  void PreLoadRewardedVideo() override {}
  int ShowInterstitial() override { return 0; }
  int ShowRewardedVideo() override { return 0; }
  bool AdsIsPermission(const std::string&) override { return false; }
  bool AdsIsReady(const std::string&) override { return false; }
};

class FrameManagerTest : public ::testing::Test {
protected:
  World w;
  std::vector<std::string> banner;
  FrameManager* fm = nullptr;

  void SetUp() override {
    w.Frames(12);  // the main frame is open and the plug-in's delayed ads start-up has run
    EXPECT_EQ(w.Run("tap startBtn\ntap btnClose"), "");  // past the first-play introduction
    EXPECT_EQ(w.Run("frames 2"), "");
    // Installed only after start-up, so banner requests made while the world boots stay out of the
    // log.
    EXADSManager::Init(std::make_shared<BannerLog>(&banner));
    fm = FrameManager::Instance();
    ASSERT_NE(fm, nullptr);
  }
  void TearDown() override { EXADSManager::Init(nullptr); }
};

TEST_F(FrameManagerTest, MainToLevelToMainDestroysTheOldFrameAtTheEndOfTheFrame) {
  engine::Ref<Frame> main = fm->MainFrame();
  ASSERT_TRUE(main);

  Frame* opened = fm->OpenFrame("Lv_3", true);
  ASSERT_NE(opened, nullptr);
  engine::Ref<LevelFrame> level = fm->CurrentFrame();
  EXPECT_EQ(level.get(), opened);
  EXPECT_EQ(opened->gameObject()->name(), "Lv_3");
  EXPECT_EQ(GameController::Instance()->CurLevel(), 3);
  EXPECT_EQ(banner, std::vector<std::string>{"show"});
  // Both exist until this engine frame ends; the new one is drawn beneath the rest of the canvas.
  EXPECT_TRUE(main);
  EXPECT_EQ(opened->gameObject()->GetSiblingIndex(), 0);
  EXPECT_TRUE(opened->gameObject()->activeSelf());

  w.Frames(1);
  EXPECT_FALSE(main);
  EXPECT_EQ(fm->MainFrame(), nullptr);
  EXPECT_TRUE(level);

  banner.clear();
  auto* menu = fm->OpenFrame<MainFrame>(false);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(fm->MainFrame(), menu);
  EXPECT_EQ(banner, std::vector<std::string>{"hide"});
  w.Frames(1);
  EXPECT_FALSE(level);
  EXPECT_EQ(fm->CurrentFrame(), nullptr);
  EXPECT_EQ(fm->GetFrame<MainFrame>(), menu);
}

TEST_F(FrameManagerTest, ResetFrameOpensAFreshInstanceOfTheSameLevel) {
  fm->OpenFrame("Lv_7", true);
  w.Frames(1);
  engine::Ref<LevelFrame> first = fm->CurrentFrame();
  ASSERT_TRUE(first);
  bool called = false;
  fm->OpenFrame("Lv_7", true, [&] { called = true; });  // the finish callback runs after Open
  EXPECT_TRUE(called);
  w.Frames(1);
  EXPECT_FALSE(first);

  // The second level is still alive when the third is compared with it, so differing addresses
  // prove a new object and not reused memory.
  engine::Ref<LevelFrame> second = fm->CurrentFrame();
  fm->ResetFrame();
  LevelFrame* third = fm->CurrentFrame();
  ASSERT_NE(third, nullptr);
  EXPECT_NE(third, second.get());
  EXPECT_EQ(third->gameObject()->name(), "Lv_7");
  EXPECT_EQ(GameController::Instance()->CurLevel(), 7);
  w.Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(fm->CurrentFrame(), third);
}

TEST_F(FrameManagerTest, AFrameThatCannotBeMadeLeavesTheCurrentOneOnShow) {
  // An empty name, an unknown name, a level number with no frame and a type-only open of
  // LevelFrame each give null, and neither the frame on show nor the banner changes.
  Frame* main = fm->MainFrame();
  EXPECT_EQ(fm->OpenFrame("", false), nullptr);
  EXPECT_EQ(fm->OpenFrame("NoSuchFrame", false), nullptr);
  EXPECT_EQ(fm->OpenFrame("Lv_99", true), nullptr);
  EXPECT_EQ(fm->OpenFrame<LevelFrame>(true), nullptr);
  w.Frames(1);
  EXPECT_EQ(fm->MainFrame(), main);
  EXPECT_TRUE(banner.empty());
}

TEST(FrameManagerInit, ScalerMatchesWidthOnlyForScreensTallerThanTheReference) {
  // Match 0 follows the width and 1 the height. The reference is 1136 x 640, ratio 1.775: 1920 x
  // 1080 gives 1.778 and matches height, 1136 x 700 gives 1.623 and matches width, and the exact
  // ratio counts as height.
  struct Case {
    int w, h;
    float match;
  } cases[] = {{1080, 1920, 0}, {1136, 700, 0}, {1136, 640, 1}, {1920, 1080, 1}, {2400, 1080, 1}};
  for (const Case& c : cases) {
    World world(true, c.w, c.h);
    EXPECT_EQ(world.canvas->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
  }
}

TEST(FrameManagerInstance, IsFoundOnTheCanvasAndForgottenWithIt) {
  World w;
  FrameManager* fm = FrameManager::Instance();
  ASSERT_NE(fm, nullptr);
  EXPECT_EQ(fm->gameObject(), w.canvas);
  // Takes effect at once, so no engine frame has to pass before Instance returns null.
  engine::DestroyImmediate(w.canvas);
  EXPECT_EQ(FrameManager::Instance(), nullptr);
}

TEST(LevelFrameName, NumberComesFromTheObjectName) {
  // Digits after the underscore must run to the end of the name, so Lv_3x gives 0, as does a name
  // with none; X_2 still gives 2, so the prefix does not matter.
  const std::pair<const char*, int> cases[] = {{"Lv_7", 7}, {"Lv_12", 12}, {"Lv_30", 30}, {"Lv_", 0},
                                               {"Lv", 0},   {"Lv_3x", 0},  {"X_2", 2}};
  for (const auto& [name, level] : cases) EXPECT_EQ(LevelFrame::LevelFromName(name), level) << name;
}

// A level opened before its pictures are on hand (a browser still fetching its package) waits on
// the frame on show and opens on the first frame they are in; a later choice wins over it, and
// no level is read ahead while its pictures are missing (they would be stored as missing).
TEST_F(FrameManagerTest, ALevelWhosePicturesAreNotInYetOpensOnceTheyArrive) {
  bool arrived = false;
  std::vector<int> asked;
  engine::Application::setLevelAssetsCheck([&](int level) {
    asked.push_back(level);
    return level < 4 || arrived;
  });
  engine::Ref<Frame> main = fm->MainFrame();
  EXPECT_EQ(fm->OpenFrame("Lv_7", true), nullptr);
  w.Frames(3);
  EXPECT_EQ(fm->MainFrame(), main.get()) << "the grid stays while the level waits";
  EXPECT_EQ(fm->CurrentFrame(), nullptr);
  arrived = true;
  w.Frames(1);
  ASSERT_NE(fm->CurrentFrame(), nullptr);
  EXPECT_EQ(fm->CurrentFrame()->gameObject()->name(), "Lv_7");
  EXPECT_EQ(GameController::Instance()->CurLevel(), 7);

  // Waiting for level 9, then back to the grid: level 9 never opens over it.
  arrived = false;
  EXPECT_EQ(fm->OpenFrame("Lv_9", true), nullptr);
  ASSERT_NE(fm->OpenFrame<MainFrame>(false), nullptr);
  arrived = true;
  w.Frames(3);
  EXPECT_NE(fm->MainFrame(), nullptr);
  EXPECT_EQ(fm->CurrentFrame(), nullptr);

  // Frames that are not levels, and levels already in, open at once.
  arrived = false;
  asked.clear();
  FrameManager::PrefetchLevel(12);
  EXPECT_EQ(asked, std::vector<int>{12});
  EXPECT_NE(fm->OpenFrame("Lv_2", true), nullptr);
  engine::Application::setLevelAssetsCheck({});
}

// On a large screen the level's banner shrinks the guide's window. The copy laid out ahead from
// the grid, where the banner is down, must stand where the level shows the guide: its pictures
// are prepared at that size, and any other size is stretched again in the level's opening frame.
TEST(FrameManagerAhead, APopupLaidOutAheadStandsWhereTheLevelShowsIt) {
  const int width = 2560, height = 1440;
  World w(true, width, height);
  w.Frames(12);
  ASSERT_EQ(w.Run("tap startBtn\ntap btnClose\nframes 2"), "");
  FrameManager* fm = FrameManager::Instance();
  ASSERT_NE(fm, nullptr);
  const engine::Vector2 screen{float(width), float(height)};

  engine::SceneObject* ahead = fm->PlaceAhead("nodes/GuideNode");
  ASSERT_NE(ahead, nullptr);
  const engine::Rect early = engine::SceneFacts::ScreenRect(ahead->Find("window"), screen);
  engine::Destroy(ahead);

  ASSERT_NE(fm->OpenFrame("Lv_1", true), nullptr);  // the first opening of level 1 shows the guide
  w.Frames(2);
  Node* guide = NodeManager::GetNode("GuideNode");
  ASSERT_NE(guide, nullptr);
  const engine::SceneObject* window = guide->gameObject()->Find("window");
  ASSERT_NE(window, nullptr);
  EXPECT_LT(window->rectTransform()->localScale().x, 1.f) << "the banner does not shrink the window: no case";
  const engine::Rect shown = engine::SceneFacts::ScreenRect(window, screen);
  EXPECT_NEAR(early.x, shown.x, 0.5f);
  EXPECT_NEAR(early.y, shown.y, 0.5f);
  EXPECT_NEAR(early.width, shown.width, 0.5f);
  EXPECT_NEAR(early.height, shown.height, 0.5f);
}

}  // namespace
}  // namespace shelltest
