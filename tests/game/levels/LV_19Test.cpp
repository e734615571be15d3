// Level 19: what the ball does by where it lands.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_19.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

enum class Outcome { Brother, Grandma, Dog };

struct BallZone {
  const char* zone;
  Outcome outcome;
};

class Level19Ball : public ::testing::TestWithParam<BallZone> {};

// The ball is used on an object known only by its name, and each outcome is read as a swap: sw_gg
// gives way to sw_nnAnim, or sw_ycfs to sw_ycAnim, while the brother's outcome leaves both figures
// standing and shows the ball.
TEST_P(Level19Ball, DecidesByItsZone) {
  const BallZone& c = GetParam();
  LevelWorld lw(19);
  auto* lv = lw.Level<LV_19>();
  ASSERT_NE(lv, nullptr);
  engine::SceneObject zone(c.zone);
  lv->UseGoods(lv->d_wbc->name(), &zone);
  lw.Run("frames 2\n");
  EXPECT_EQ(lv->sw_wbc->activeSelf(), c.outcome == Outcome::Brother);
  EXPECT_EQ(lv->sw_zjAnim->gameObject()->activeSelf(), c.outcome == Outcome::Brother);
  EXPECT_EQ(lv->sw_gg->activeSelf(), c.outcome != Outcome::Grandma);
  EXPECT_EQ(lv->sw_nnAnim->gameObject()->activeSelf(), c.outcome == Outcome::Grandma);
  EXPECT_EQ(lv->sw_ycfs->activeSelf(), c.outcome != Outcome::Dog);
  EXPECT_EQ(lv->sw_ycAnim->gameObject()->activeSelf(), c.outcome == Outcome::Dog);
  // No landing place may start sw_dsAnim; the ball alone does not get the television going.
  EXPECT_FALSE(lv->sw_dsAnim->gameObject()->activeSelf());
}

// The sofa row uses a name with no outcome of its own: it ends like sw19_gou, so the dog is what
// happens for a zone the level does not single out.
INSTANTIATE_TEST_SUITE_P(Zones, Level19Ball,
                         ::testing::Values(BallZone{"sw19_brm", Outcome::Brother},
                                           BallZone{"sw19_nn", Outcome::Grandma}, BallZone{"sw19_gou", Outcome::Dog},
                                           BallZone{"sofa", Outcome::Dog}),
                         [](const auto& tc) { return std::string(tc.param.zone); });

TEST(Level19, TheRemoteIsOnTheFloorOnlyOnceTheDogRunsOff) {
  LevelWorld lw(19);
  auto* lv = lw.Level<LV_19>();
  ASSERT_NE(lv, nullptr);
  // While the dog holds it, a tap on the dog gives nothing and the remote is not lying about.
  lw.Run("tap sw_ycfs\nframes 2\nexpect inactive getGoodsPanel\nexpect inactive d_ykq\n");
  engine::SceneObject dog("sw19_gou");
  // No frames are run before the two checks, so the remote must appear and the dog's figure vanish
  // within the call itself.
  lv->UseGoods(lv->d_wbc->name(), &dog);
  EXPECT_TRUE(lv->d_ykq->activeSelf());
  EXPECT_FALSE(lv->sw_ycfs->activeSelf());
}

}  // namespace
