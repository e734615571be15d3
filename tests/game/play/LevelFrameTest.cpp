/*
 * Checks how a level frame picks and steps through the horizontal stops of a wide background, and
 * how a level ends and hands on its HUD. The width table is tested directly through a static
 * function. The other tests write a level scene, open it, then drive it with scripted commands,
 * direct calls and counted frames, so a scene has to be written before it is opened. They then
 * read what the player would see: the background's x, the arrows, the mask, the result node and
 * the HUD.
 */
#include "game/play/LevelFrame.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/play/MenuMovePanel.h"
#include "game/play/OverNode.h"
#include "tests/game/play/PlayWorld.h"

namespace playtest {
namespace {

TEST(LevelFramePanStops, FollowTheBackgroundWidth) {
  struct Case {
    float width;
    bool pans;
    std::vector<float> stops;
  };
  // More width does not mean more stops: two at 1603 and 1605, four at 1886 and 3210, two again at
  // 3300. Width 1600 gives an empty list, which differs from the single stop 0 of a narrow scene.
  const Case cases[] = {
      {1136, false, {0}},
      {1600, false, {}},  // in no row of the table
      {1603, true, {375, -375}},
      {1605, true, {375, -375}},
      {1886, true, {1128, 375, -375, -1128}},
      {3210, true, {1128, 375, -375, -1128}},
      {3300, true, {375, -375}},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a PanStops that left its second argument
    // unwritten would fail in each row.
    bool pans = !c.pans;
    EXPECT_EQ(LevelFrame::PanStops(c.width, pans), c.stops) << c.width;
    EXPECT_EQ(pans, c.pans) << c.width;
  }
}

class LevelFrameTest : public ::testing::Test {
protected:
  PlayWorld p;
  // The path is fixed to Lv_7 and the result of Find is used unchecked, so call this only while
  // that level is open.
  float BackX() { return p.w.runtime.Find("Canvas/Lv_7/Back")->transform()->localPosition().x; }
  MenuMovePanel* Arrows() { return PlayWorld::Hud()->moveBtnPanel.get(); }
  // Both flags are needed: a button's own flag can stay true while the panel above it is hidden.
  bool LeftShown() { return Arrows()->gameObject()->activeInHierarchy() && Arrows()->leftBtn->activeSelf(); }
  bool RightShown() { return Arrows()->gameObject()->activeInHierarchy() && Arrows()->rightBtn->activeSelf(); }
};

TEST_F(LevelFrameTest, ANarrowSceneDoesNotPanAndShowsNoArrows) {
  p.WriteLevel("Lv_7", 1136);
  LevelFrame* level = p.Open("Lv_7");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetLevel(), 7);
  EXPECT_FALSE(level->isMove);
  EXPECT_EQ(level->moveList, std::vector<float>{0});
  EXPECT_FALSE(Arrows()->gameObject()->activeSelf());
  level->MoveBack(false);
  level->MoveBack2(false);
  // Long enough for a 0.1 s pan to finish, so a move that was wrongly started would show in x.
  p.Frames(10);
  EXPECT_EQ(BackX(), 0.f);
  EXPECT_FALSE(level->Masks()->activeSelf()) << "the mask is hidden on opening";
}

TEST_F(LevelFrameTest, TheArrowsPanAWideSceneStopByStop) {
  p.WriteLevel("Lv_7", 1886);
  LevelFrame* level = p.Open("Lv_7");
  int ends = 0;
  level->moveAction = [&] { ++ends; };
  EXPECT_EQ(BackX(), 1128.f) << "the first stop";
  EXPECT_FALSE(LeftShown());
  EXPECT_TRUE(RightShown());

  ASSERT_EQ(p.Run("tap rightBtn"), "");
  EXPECT_TRUE(LeftShown());
  EXPECT_TRUE(RightShown());
  // The frame counts straddle the end of the pan: four leave it short of the stop, two more land
  // exactly on 375. A change of frame length or pan time would upset them.
  p.Frames(4);
  EXPECT_GT(BackX(), 375.f) << "animated over 0.1 s";
  p.Frames(2);
  EXPECT_EQ(BackX(), 375.f);
  EXPECT_EQ(ends, 1);

  // MoveBack2 jumps without animation, so no frames are needed before the check. Right means a
  // lower x: 375 to -375 to -1128.
  level->MoveBack2(false);
  level->MoveBack2(false);
  EXPECT_EQ(BackX(), -1128.f);
  EXPECT_FALSE(RightShown());
  EXPECT_TRUE(LeftShown());

  // Left between stops counts from the nearest stop.
  level->Back()->transform()->setLocalPosition({600, 0, 0});
  // 600 is 225 from 375 and 528 from 1128, so the count starts at 375 and one stop left is 1128.
  // Counting from the last stop reached, -1128, would give -375.
  level->MoveBack2(true);
  EXPECT_EQ(BackX(), 1128.f);
}

// Stops the scene lists are its own: neither its background's width nor a new screen changes them.
TEST_F(LevelFrameTest, StopsListedByTheSceneWinOverTheWidth) {
  // The width here is 2000 plus the canvas's 1136, which by the table gives four stops, so a list
  // of three can only come from panStops.
  p.assets.Write("Templates/Frames/Levels/Lv_7.json",
                 R"({"name": "Lv_7", "rect": {"stretch": true},
                      "components": [{"type": "ProbeLevel", "panStops": [500, 0, -500]}], "children": [
                      {"name": "Back", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [2000, 640]},
                       "components": [{"type": "Image", "color": "#d0e0f0"}]},
                      {"name": "Mask", "active": false, "rect": {"stretch": true},
                       "components": [{"type": "Image", "color": "#00000000"}]}]})");
  LevelFrame* level = p.Open("Lv_7");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->isMove);
  EXPECT_EQ(level->moveList, (std::vector<float>{500, 0, -500}));
  EXPECT_EQ(BackX(), 500.f);
  // The middle stop tells keeping the view from resetting it: a reset would put x back at 500 and
  // hide the left arrow.
  level->MoveBack2(false);
  ASSERT_EQ(p.Run("screen 2340x1080"), "");
  EXPECT_EQ(level->moveList, (std::vector<float>{500, 0, -500}));
  EXPECT_EQ(BackX(), 0.f) << "the view stays where the player panned";
  EXPECT_TRUE(LeftShown());
  EXPECT_TRUE(RightShown());
}

// A background stretched with the canvas is wider on a wider screen: the stops change with the
// screen, and the view stays on the stop nearest to where the player had panned.
TEST_F(LevelFrameTest, ANewScreenRecomputesTheStopsOfAStretchedBackground) {
  p.assets.Write("Templates/Frames/Levels/Lv_7.json",
                 R"({"name": "Lv_7", "rect": {"stretch": true}, "components": [{"type": "ProbeLevel"}], "children": [
                      {"name": "Back", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [2000, 640]},
                       "components": [{"type": "Image", "color": "#d0e0f0"}]},
                      {"name": "Mask", "active": false, "rect": {"stretch": true},
                       "components": [{"type": "Image", "color": "#00000000"}]}]})");
  LevelFrame* level = p.Open("Lv_7");
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->moveList, (std::vector<float>{1128, 375, -375, -1128})) << "3136 units wide at 1136x640";
  level->MoveBack2(false);
  level->MoveBack2(false);
  ASSERT_EQ(BackX(), -375.f);

  struct Step {
    const char* screen;
    std::vector<float> stops;
    float x;
    bool left, right;
  };
  // The steps run in order on the same open level. At -375 the view is third of four stops, then
  // last of two, so the right arrow goes, then third of four again. An index kept from the old
  // list would point past the end of the shorter one.
  const Step steps[] = {
      {"2340x1080", {375, -375}, -375, true, false},  // 3386 units wide: two stops
      {"1136x640", {1128, 375, -375, -1128}, -375, true, true},
  };
  for (const Step& s : steps) {
    ASSERT_EQ(p.Run(std::string("screen ") + s.screen), "");
    EXPECT_EQ(level->moveList, s.stops) << s.screen;
    EXPECT_EQ(BackX(), s.x) << s.screen;
    EXPECT_EQ(LeftShown(), s.left) << s.screen;
    EXPECT_EQ(RightShown(), s.right) << s.screen;
  }
}

TEST_F(LevelFrameTest, OverFrameBlocksAtOnceAndOpensTheResultAfterItsDelay) {
  // The last level's script gives its pass a sound of its own.
  p.WriteLevel("Lv_30", 1136, "", "LV_30");
  LevelFrame* level = p.Open("Lv_30");
  // Drops the sounds of opening the level, so the count below covers only what OverFrame plays.
  p.w.audio->ClearEvents();
  level->OverFrame(true, "sw_cg", 1.5f, false);
  EXPECT_FALSE(GameController::Instance()->isInput);
  EXPECT_TRUE(level->Masks()->activeSelf());
  p.Frames(1);
  EXPECT_EQ(p.w.audio->Count(engine::AudioEvent::Kind::PlayOneShot, "wanan"), 1u) << "the last level's own pass sound";
  // The two waits bracket the 1.5 s delay: no result after 1.4 s and one frame, a result once 0.2
  // s more has passed.
  ASSERT_EQ(p.Run("wait 1.4"), "");
  EXPECT_EQ(NodeManager::GetNode<OverNode>(), nullptr);
  ASSERT_EQ(p.Run("wait 0.2"), "");
  ASSERT_NE(NodeManager::GetNode<OverNode>(), nullptr);
  EXPECT_TRUE(NodeManager::GetNode<OverNode>()->isPass());
}

TEST_F(LevelFrameTest, LeavingBeforeTheDelayCancelsTheResult) {
  p.WriteLevel("Lv_7", 1136);
  LevelFrame* level = p.Open("Lv_7");
  level->OverFrame(false, "sw_sb", 1.5f, false);
  p.Frames(30);
  FrameManager::Instance()->OpenFrame<MainFrame>(false);
  // Longer than the whole delay by itself, so a result still pending after the level was left
  // would have appeared by now.
  ASSERT_EQ(p.Run("wait 2"), "");
  EXPECT_EQ(p.w.runtime.Find("OverNode"), nullptr);
}

TEST_F(LevelFrameTest, OneHudServesRetriesAndNextLevelsUntilTheMenu) {
  p.WriteLevel("Lv_4", 1136);
  p.WriteLevel("Lv_5", 1136);
  p.Open("Lv_4");
  // A Ref rather than a plain pointer: it tests false once the HUD is destroyed, yet its id can
  // still be read for the last check.
  engine::Ref<MenuFrame> hud = PlayWorld::Hud();
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->levelNum->text, "4");
  FrameManager::Instance()->ResetFrame();
  p.Frames(1);
  EXPECT_EQ(PlayWorld::Hud(), hud.get());
  EXPECT_EQ(hud->levelNum->text, "4");
  EXPECT_EQ(hud->gameObject()->parent(), FrameManager::Instance()->CurrentFrame()->gameObject());
  p.Open("Lv_5");
  EXPECT_EQ(PlayWorld::Hud(), hud.get());
  EXPECT_EQ(hud->levelNum->text, "5");

  FrameManager::Instance()->OpenFrame<MainFrame>(false);
  p.Frames(1);
  EXPECT_FALSE(hud) << "the HUD goes with its level";
  EXPECT_EQ(PlayWorld::Hud(), nullptr);
  p.Open("Lv_4");
  ASSERT_NE(PlayWorld::Hud(), nullptr);
  // Compares ids, not addresses, because a new HUD could be allocated where the old one was.
  EXPECT_NE(PlayWorld::Hud()->GetInstanceID(), hud.id());
}

}  // namespace
}  // namespace playtest
