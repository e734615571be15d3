// Level 3: the painting that slides down once, with input locked while it moves.
#include <gtest/gtest.h>

#include "game/levels/LV_3.h"
#include "game/base/GameController.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

TEST(Level3, PaintingSlidesDownOnceWithInputLockedMeanwhile) {
  LevelWorld lw(3);
  auto* lv = lw.Level<LV_3>();
  ASSERT_NE(lv, nullptr);
  const engine::Vector3 start = lv->sw_hua->transform()->localPosition();

  // Two frames in, the slide is still under way, so the lock can be seen; 1.2 seconds later it has
  // ended.
  lw.Run("tap sw_hua\nframes 2\n");
  EXPECT_FALSE(GameController::Instance()->isInput);
  lw.Run("wait 1.2\n");
  EXPECT_TRUE(GameController::Instance()->isInput);
  const engine::Vector3 end = lv->sw_hua->transform()->localPosition();
  EXPECT_FLOAT_EQ(end.x, start.x);
  EXPECT_NEAR(end.y, start.y - LV_3::kHuaDrop, 0.01f);

  // A second slide would leave the painting another kHuaDrop lower. The tap must not leave input
  // locked either.
  lw.Run("tap sw_hua\nwait 1.2\n");
  EXPECT_NEAR(lv->sw_hua->transform()->localPosition().y, end.y, 0.01f);
  EXPECT_TRUE(GameController::Instance()->isInput);
}

}  // namespace
