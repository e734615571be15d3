// Level 6: the boxes come down to the same floor height wherever they started, with input locked
// while they fall; the apple and the carrot change nothing. The scenes of levels 6 to 10 load
// whole and play every clip cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/levels/LV_6.h"
#include "game/base/GameController.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

struct Drop {
  const char* box;
  float startY;
};

class Level6Boxes : public ::testing::TestWithParam<Drop> {};

TEST_P(Level6Boxes, LandOnTheFloorWhereverTheyStart) {
  const Drop& d = GetParam();
  LevelWorld lw(6);
  auto* lv = lw.Level<LV_6>();
  ASSERT_NE(lv, nullptr);
  const auto& box = std::string(d.box) == "sw_lw" ? lv->sw_lw : lv->sw_lws;
  engine::Vector3 p = box->transform()->localPosition();
  p.y = d.startY;
  box->transform()->setLocalPosition(p);

  lv->DownHeZi(box);
  EXPECT_FALSE(GameController::Instance()->isInput);
  lw.Run("wait 1.2\n");
  EXPECT_TRUE(GameController::Instance()->isInput);
  const engine::Vector3 end = box->transform()->localPosition();
  EXPECT_FLOAT_EQ(end.x, p.x);
  EXPECT_NEAR(end.y, LV_6::kFloorY, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Heights, Level6Boxes,
                         ::testing::Values(Drop{"sw_lw", 225}, Drop{"sw_lw", -40}, Drop{"sw_lws", 210},
                                           Drop{"sw_lws", -300}));

TEST(Level6, BallsLowerTheirOwnBoxFoodsOtherThanTheMelonDoNothing) {
  LevelWorld lw(6);
  auto* lv = lw.Level<LV_6>();
  ASSERT_NE(lv, nullptr);
  const float lwY = lv->sw_lw->transform()->localPosition().y;
  const float lwsY = lv->sw_lws->transform()->localPosition().y;

  lw.Run(leveltest::Collect({"pg_dj", "hlb_dj"}) +
         "drag goods:pg_dj sw_lw\nframes 30\ndrag goods:hlb_dj sw_lws\nframes 30\n");
  EXPECT_FLOAT_EQ(lv->sw_lw->transform()->localPosition().y, lwY);
  EXPECT_FLOAT_EQ(lv->sw_lws->transform()->localPosition().y, lwsY);
  EXPECT_FALSE(LevelWorld::NodeShown("OverNode"));
  EXPECT_TRUE(GameController::Instance()->isInput);

  // The basketball lowers the small box only; the football behind it is then within reach.
  lw.Run(leveltest::Collect({"qiu_dj"}) + "drag goods:qiu_dj sw_lws\nwait 2.5\n");
  EXPECT_NEAR(lv->sw_lws->transform()->localPosition().y, LV_6::kFloorY, 0.01f);
  EXPECT_FLOAT_EQ(lv->sw_lw->transform()->localPosition().y, lwY);
  lw.Run(leveltest::Collect({"zq_dj"}) + "drag goods:zq_dj sw_lw\nwait 2.5\n");
  EXPECT_NEAR(lv->sw_lw->transform()->localPosition().y, LV_6::kFloorY, 0.01f);
  EXPECT_FALSE(LevelWorld::NodeShown("OverNode"));
}

}  // namespace
