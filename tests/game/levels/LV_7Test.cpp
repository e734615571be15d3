// Level 7: the mouse's count and holes after each sequence of taps, the plate that two uses
// unlock for good, the sushi on show, and the level's fail pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/LV_7.h"
#include "game/play/MenuFrame.h"
#include "tests/game/levels/LevelResult.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

using leveltest::OverPicture;

struct MouseRun {
  // Tapped in order from the starting count of 3: L takes one off, R adds one.
  std::string taps;  // L and R
  int count;
  // Whether sk_L and sk_R are expected to be showing after the last tap.
  bool left, right;
};

class Level7Mouse : public ::testing::TestWithParam<MouseRun> {};

// The count stays within 0 to 6. "LLLRRRRRR" goes from 3 down to 0 and then up to 6, so the left
// mouse that appeared at 0 must be gone again and the right one must be out.
TEST_P(Level7Mouse, CountAndHolesFollowTheTaps) {
  const MouseRun& m = GetParam();
  LevelWorld lw(7);
  auto* lv = lw.Level<LV_7>();
  ASSERT_NE(lv, nullptr);
  EXPECT_EQ(lv->CurShuNum(), 3);
  // A second passes after every tap, so the next tap and the final checks do not land in the
  // middle of a run.
  for (char t : m.taps) lw.Run(std::string("tap ") + (t == 'L' ? "shu_L" : "shu_R") + "\nwait 1\n");
  EXPECT_EQ(lv->CurShuNum(), m.count);
  // In the rows below, sk_L shows only at a count of 0 and sk_R only at 6; one step back from
  // either end hides it.
  EXPECT_EQ(lv->sk_L->activeSelf(), m.left);
  EXPECT_EQ(lv->sk_R->activeSelf(), m.right);
}

INSTANTIATE_TEST_SUITE_P(Taps, Level7Mouse,
                         ::testing::Values(MouseRun{"", 3, false, false}, MouseRun{"L", 2, false, false},
                                           MouseRun{"LLL", 0, true, false},
                                           // At 0 a further step left changes nothing.
                                           MouseRun{"LLLL", 0, true, false},
                                           // One step back hides the left mouse.
                                           MouseRun{"LLLR", 1, false, false}, MouseRun{"RRR", 6, false, true},
                                           MouseRun{"RRRRR", 6, false, true}, MouseRun{"RRRL", 5, false, false},
                                           MouseRun{"LLLRRRRRR", 6, false, true}));

// Taps alone show sk_L only at 0, so the test switches it on by hand at 3. The tap must still
// count down to 2, but without playing the running clip and without hiding the mouse.
TEST(Level7, CountMovesWhileThatSidesMouseIsOut) {
  LevelWorld lw(7);
  auto* lv = lw.Level<LV_7>();
  ASSERT_NE(lv, nullptr);
  lv->sk_L->SetActive(true);  // out on the left, away from the end
  lw.Run("tap shu_L\nframes 2\n");
  EXPECT_EQ(lv->CurShuNum(), 2);
  EXPECT_FALSE(lv->fs_LAnim->gameObject()->activeSelf());  // no run: that side's mouse is out
  EXPECT_TRUE(lv->sk_L->activeSelf());
}

TEST(Level7, PlateUnlocksOnTheSecondUseOfHamOrRiceAndStaysSo) {
  LevelWorld lw(7);
  auto* lv = lw.Level<LV_7>();
  ASSERT_NE(lv, nullptr);
  // The pointer is fetched once and read after every step, so the unlocking has to change this
  // same record and not a replacement for it.
  GoodsData* plate = MenuFrame::Instance()->GetGoodsData("pz_dj");
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(plate->IsUse);
  lw.Run(leveltest::Collect({"pz_dj", "ht_dj", "mi_dj"}));
  // While IsUse is false the drag has no effect: no d7_ss is made and the plate stays in the bar.
  lw.Run("drag goods:pz_dj sw7_zb\nframes 10\n");
  EXPECT_FALSE(MenuFrame::Instance()->ContainsGoods("d7_ss"));
  EXPECT_TRUE(MenuFrame::Instance()->ContainsGoods("pz_dj"));

  // Rice and ham share one counter. One of each is enough to reach 2, and the first alone must not
  // unlock the plate.
  lw.Run("drag goods:mi_dj sw7_zb\nwait 1\n");
  EXPECT_EQ(lv->GetGoodsNum(), 1);
  EXPECT_FALSE(plate->IsUse);
  lw.Run("drag goods:ht_dj sw7_zb\nwait 1\n");
  EXPECT_EQ(lv->GetGoodsNum(), 2);
  EXPECT_TRUE(plate->IsUse);
  // A third use (the rows say how many a player has; here it is made up) leaves it usable.
  lv->UseGoods("ht_dj", nullptr);
  lw.Run("wait 1\n");
  // This catches a flag that is worked out again on each use as "count equals 2", which would lock
  // the plate again at 3.
  EXPECT_TRUE(plate->IsUse);

  // This is the same drag that did nothing earlier. Now it opens the goods panel, and d7_ss is
  // checked for in the bar once that panel is confirmed.
  lw.Run("drag goods:pz_dj sw7_zb\nframes 2\ntap trueBtn\nframes 2\n");
  EXPECT_TRUE(lv->IsOn());
  EXPECT_TRUE(MenuFrame::Instance()->ContainsGoods("d7_ss"));
  lw.Run("drag goods:d_ykq sw_ds\nframes 2\n");
  // Using the remote moves the sushi from the bar to the scene: d7_ss leaves and sw_ss shows
  // within two frames, well before the result picture is looked for.
  EXPECT_FALSE(MenuFrame::Instance()->ContainsGoods("d7_ss"));
  EXPECT_TRUE(lv->sw_ss->activeSelf());
  lw.Run("wait 3\n");
  EXPECT_EQ(OverPicture(), "sw_cg");
}

struct Failure {
  // The commands that bring the failure about, up to the point where only waiting is left.
  const char* script;
  const char* picture;
};

class Level7Fails : public ::testing::TestWithParam<Failure> {};

TEST_P(Level7Fails, WithTheirOwnPicture) {
  LevelWorld lw(7);
  lw.Run(GetParam().script);
  lw.Run("wait 3.5\n");
  // An assert, so that the picture is compared only when a result is really on screen.
  ASSERT_TRUE(LevelWorld::NodeShown("OverNode"));
  EXPECT_EQ(OverPicture(), GetParam().picture);
}

// The three rows fail in different ways: on a bare tap, on confirming the panel for a taken
// object, and on using a collected object in the wrong place.
INSTANTIATE_TEST_SUITE_P(Moves, Level7Fails,
                         ::testing::Values(Failure{"tap sw_guo\nframes 2\n", "sw7_sb0"},
                                           Failure{"tap sw_guo_dyx\nframes 2\ntap trueBtn\nframes 2\n",
                                                   "over7_sw_dyxAnim"},
                                           Failure{"tap lz_dj\nframes 2\ntap trueBtn\nframes 2\n"
                                                   "drag goods:lz_dj sw7_mq\nframes 2\n",
                                                   "sw7_sb1"}));

TEST(Level7, PotPlugFailsOnlyAfterThePanelIsConfirmed) {
  LevelWorld lw(7);
  auto* lv = lw.Level<LV_7>();
  ASSERT_NE(lv, nullptr);
  // Three seconds with the panel left open show that the failure hangs on the confirmation and not
  // on a timer started by the tap.
  lw.Run("tap sw_guo_dyx\nwait 3\n");
  EXPECT_FALSE(lv->sw_dyxAnim->gameObject()->activeSelf());
  EXPECT_FALSE(LevelWorld::NodeShown("OverNode"));
  lw.Run("tap trueBtn\nframes 2\n");
  EXPECT_TRUE(lv->sw_dyxAnim->gameObject()->activeSelf());
  // The hook has to be empty after it has run; left set, it would still be there when the next
  // panel is confirmed.
  EXPECT_FALSE(MenuFrame::Instance()->getCallBack);
}

}  // namespace
