/*
 * Ends level 5 through its level frame and checks what the result popup saves, reports, advertises
 * and offers. Going through the level frame means that the delay before the popup is part of each
 * run. Tests then wait again before they look at the buttons, which appear only after the entry
 * animation. The save files are compared as whole texts taken before and after, so a change
 * anywhere in them is noticed.
 */
#include "game/play/OverNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Image.h"
#include "game/anim/CommonAnimation.h"
#include "game/menu/MainSelectPanel.h"
#include "tests/game/play/PlayWorld.h"

namespace playtest {
namespace {

class OverNodeTest : public ::testing::Test {
protected:
  void SetUp() override {
    p.WriteLevel("Lv_5", 1136);
    // The next button of level 5 opens this one, so it needs a scene too.
    p.WriteLevel("Lv_6", 1136);
    level = p.Open("Lv_5");
    ASSERT_NE(level, nullptr);
  }
  // A file that does not exist yet reads as an empty string, so the comparisons also work before
  // the first save.
  std::string Save(const std::string& file) {
    std::ifstream in(p.w.dataDir / "config" / file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Ends the level and waits for the popup and its entry animation.
  OverNode* End(bool pass) {
    level->OverFrame(pass, pass ? "sw_cg" : "sw_sb", 1, false);
    // 1.05 s is just past the 1 s delay: the popup is open but its buttons are still hidden.
    // EXPECT is used because a fatal assertion needs a function that returns void.
    EXPECT_EQ(p.Run("wait 1.05"), "");
    OverNode* over = NodeManager::GetNode<OverNode>();
    EXPECT_NE(over, nullptr);
    return over;
  }
  bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
  // A picture's name without the language variant the loader preferred ("btn_clear@en").
  static std::string Picture(const engine::Image* image) {
    const std::string& name = image->sprite->name;
    // Without an '@' find returns npos and the whole name is kept; "btn_clear@en" becomes
    // "btn_clear".
    return name.substr(0, name.find('@'));
  }
  std::string Badge(OverNode* over) { return Picture(over->anim->GetComponent<engine::Image>()); }

  PlayWorld p;
  LevelFrame* level = nullptr;
};

TEST_F(OverNodeTest, AFirstPassOpensTheNextLevelAndRecordsThePass) {
  BarrierData& barrier = DataManage::Instance().GetBarrierData();
  barrier.unlockLevel = 5;
  DataManage::Instance().SetBarrierData(barrier);
  // Taken after the unlock was set to 5, so the differences found later come from the pass.
  const std::string setBefore = Save("Set.json"), levelBefore = Save("Level.json");

  OverNode* over = End(true);
  EXPECT_EQ(DataManage::Instance().GetBarrierData().unlockLevel, 6);
  EXPECT_TRUE(PlayWorld::Record(5).isPass);
  EXPECT_NE(Save("Set.json"), setBefore);
  EXPECT_NE(Save("Level.json"), levelBefore);
  EXPECT_NE(Save("Set.json").find("\"unlockLevel\":6"), std::string::npos);
  EXPECT_TRUE(p.analytics->events.empty()) << "a first pass reports nothing";
  EXPECT_EQ(Badge(over), "btn_clear");
  EXPECT_EQ(Picture(over->icon.get()), "sw_cg");
  EXPECT_EQ(p.ads->cubeShows, 1);
  EXPECT_GE(p.ads->interstitials, 1);

  // No way on until the badge has grown in; input stays off meanwhile.
  EXPECT_FALSE(Shown(over->resetBtn));
  EXPECT_FALSE(Shown(over->nextBtn));
  EXPECT_FALSE(GameController::Instance()->isInput);
  ASSERT_EQ(p.Run("wait 0.5"), "");
  EXPECT_TRUE(Shown(over->resetBtn));
  EXPECT_TRUE(Shown(over->homeBtn));
  EXPECT_TRUE(Shown(over->nextBtn));
  EXPECT_TRUE(GameController::Instance()->isInput);

  ASSERT_EQ(p.Run("tap nextBtn\nframes 1\nexpect frame Lv_6\nexpect level 6"), "");
  EXPECT_GE(p.ads->cubeHides, 1) << "the boxed ad goes with the popup";
}

TEST_F(OverNodeTest, ASecondPassIsReportedAndNeverLowersTheUnlock) {
  BarrierData& barrier = DataManage::Instance().GetBarrierData();
  // Passing level 5 would unlock level 6, which is lower than the 9 already reached.
  barrier.unlockLevel = 9;
  DataManage::Instance().SetBarrierData(barrier);
  // Record returns a reference to the stored record, so this assignment is enough to make the next
  // pass a second one.
  PlayWorld::Record(5).isPass = true;
  End(true);
  EXPECT_EQ(DataManage::Instance().GetBarrierData().unlockLevel, 9);
  EXPECT_EQ(p.analytics->events, std::vector<std::string>{"解锁关卡 5"});
}

TEST_F(OverNodeTest, AFailWritesNothingAndOffersOnlyRetryAndHome) {
  // The snapshots follow one more frame, so that whatever it writes is not put down to the fail.
  p.Frames(1);
  const std::string setBefore = Save("Set.json"), levelBefore = Save("Level.json");
  OverNode* over = End(false);
  ASSERT_EQ(p.Run("wait 0.5"), "");
  EXPECT_EQ(Badge(over), "btn_gameover");
  EXPECT_TRUE(Shown(over->resetBtn));
  EXPECT_TRUE(Shown(over->homeBtn));
  EXPECT_FALSE(Shown(over->nextBtn));
  EXPECT_EQ(Save("Set.json"), setBefore);
  EXPECT_EQ(Save("Level.json"), levelBefore);
  EXPECT_FALSE(PlayWorld::Record(5).isPass);

  ASSERT_EQ(p.Run("tap resetBtn\nframes 1\nexpect frame Lv_5\nexpect input on"), "");
  EXPECT_EQ(NodeManager::GetNode<OverNode>(), nullptr) << "a fresh level without the old popup";
}

TEST_F(OverNodeTest, PassingTheLastOfferedLevelEndsTheGameWithATip) {
  BarrierData& barrier = DataManage::Instance().GetBarrierData();
  // Makes level 5 the last one offered, although a scene for level 6 exists.
  barrier.maxLevel = 5;
  End(true);
  ASSERT_EQ(p.Run("wait 0.5\ntap nextBtn\nframes 2"), "");
  EXPECT_NE(FrameManager::Instance()->CurrentFrame(), nullptr) << "no level past the last";
  // The tip has to be confirmed before the game goes back to the main frame with its level
  // selection open.
  ASSERT_EQ(p.Run("expect text Canvas/TipManager/ChooseTip/Describe \"The End\"\ntap BtnSure\nframes 2"), "");
  ASSERT_EQ(p.Run("expect frame MainFrame\nexpect active selectPanel"), "");
}

}  // namespace
}  // namespace playtest
