// Level 8: the quilt's outcome by zone and by whether the baby sleeps, and the clothes pole that
// fetches whatever zone object it is used on.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_8.h"
#include "game/play/MenuFrame.h"
#include "game/play/MenuGoodsItem.h"
#include "tests/game/levels/LevelResult.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;
using leveltest::OverPicture;

// Each outcome stands for one clip: sw_hmAnim, sw_maAnim and sw_pqAnim in this order. The last two
// end the level with a picture of their own.
enum class Quilt { TuckedIn, MotherComes, Harm };

struct QuiltCase {
  const char* zone;
  // When true, he_dj is used on sw8_xx before the quilt is tried.
  bool asleep;
  Quilt outcome;
};

class Level8Quilt : public ::testing::TestWithParam<QuiltCase> {};

TEST_P(Level8Quilt, DependsOnTheZoneAndTheSleep) {
  const QuiltCase& c = GetParam();
  LevelWorld lw(8);
  auto* lv = lw.Level<LV_8>();
  ASSERT_NE(lv, nullptr);
  if (c.asleep) lw.Run(leveltest::Collect({"he_dj"}) + "drag goods:he_dj sw8_xx\nwait 2.2\n");
  // Checked in both directions, so no row can go on with the baby in the wrong state and pass for
  // another reason.
  EXPECT_EQ(lv->sw_rzAnim->gameObject()->activeSelf(), c.asleep);
  lw.Run(leveltest::Collect({"pq_dj"}) + "drag goods:pq_dj " + c.zone + "\nframes 2\n");
  // Every clip is compared with the outcome, not just the expected one, so two clips playing at
  // once is a failure.
  EXPECT_EQ(lv->sw_hmAnim->gameObject()->activeSelf(), c.outcome == Quilt::TuckedIn);
  EXPECT_EQ(lv->sw_maAnim->gameObject()->activeSelf(), c.outcome == Quilt::MotherComes);
  EXPECT_EQ(lv->sw_pqAnim->gameObject()->activeSelf(), c.outcome == Quilt::Harm);
  lw.Run("wait 3.5\n");
  EXPECT_EQ(OverPicture(), c.outcome == Quilt::TuckedIn ? "" : c.outcome == Quilt::Harm ? "sw8_sb" : "over8_sw_maAnim");
}

// Sleep decides the outcome only on sw8_xx. On sw_hmBtn the quilt does harm whether the baby
// sleeps or not.
INSTANTIATE_TEST_SUITE_P(Zones, Level8Quilt,
                         ::testing::Values(QuiltCase{"sw8_xx", true, Quilt::TuckedIn},
                                           QuiltCase{"sw8_xx", false, Quilt::MotherComes},
                                           QuiltCase{"sw_hmBtn", false, Quilt::Harm},
                                           QuiltCase{"sw_hmBtn", true, Quilt::Harm}));

TEST(Level8, QuiltOnNoZoneAtAllCountsAsAWrongZone) {
  LevelWorld lw(8);
  auto* lv = lw.Level<LV_8>();
  ASSERT_NE(lv, nullptr);
  // The level is called directly because a drag always names a target. UseGoods therefore has to
  // cope with a null zone before it reads anything from it.
  lv->UseGoods("pq_dj", nullptr);
  EXPECT_TRUE(lv->sw_pqAnim->gameObject()->activeSelf());
}

// The pole is tried on two different objects, which shows that the thing fetched comes from the
// zone argument and is not fixed to the remote.
TEST(Level8, PoleFetchesTheZoneObjectItWasUsedOn) {
  LevelWorld lw(8);
  auto* lv = lw.Level<LV_8>();
  ASSERT_NE(lv, nullptr);
  MenuFrame* hud = MenuFrame::Instance();
  engine::SceneObject* music = lv->he_dj.get();
  // The 1.8 seconds let the fetching finish and the goods panel open. The object is checked for in
  // the bar after the confirmation that follows.
  lw.Run("tap rightBtn\nwait 1\n" + leveltest::Collect({"lyg_dj"}) + "drag goods:lyg_dj d_ykq\nwait 1.8\n");
  EXPECT_FALSE(LevelWorld::NodeShown("OverNode"));
  lw.Run("tap trueBtn\nframes 2\n");
  EXPECT_TRUE(hud->ContainsGoods("d_ykq"));
  // The pole is used up: its slot has gone from the bar.
  EXPECT_FALSE(hud->FindGoods("lyg_dj") && hud->FindGoods("lyg_dj")->gameObject()->activeSelf());
  // Used on the music box, the pole would bring the music box.
  lv->UseGoods("lyg_dj", music);
  lw.Run("wait 1.8\n");
  // The object leaves the scene before the panel is confirmed; the bar is checked only afterwards.
  EXPECT_FALSE(music->activeSelf());
  lw.Run("tap trueBtn\nframes 2\n");
  EXPECT_TRUE(hud->ContainsGoods("he_dj"));
}

TEST(Level8, TakingTheCordSwitchesTheLampOff) {
  LevelWorld lw(8);
  auto* lv = lw.Level<LV_8>();
  ASSERT_NE(lv, nullptr);
  // Pins the starting state, since without it the check after the tap would also pass for a lamp
  // that was never on.
  EXPECT_TRUE(lv->sw_hmBtn->isTrue);
  lw.Run("tap dyx_dj\nframes 2\n");
  EXPECT_FALSE(lv->sw_hmBtn->isTrue);
  EXPECT_FALSE(lv->dyx_dj->activeSelf());
}

}  // namespace
