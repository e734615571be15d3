// Level 30's matching board: a selection grows, a pair of same-named toys from the two boards goes
// with one sound, and a toy of another name takes the selection over.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "game/levels/ClickMatching.h"
#include "game/levels/LV_30.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

TEST(ClickMatchingBoard, SelectsPairsAndMovesTheSelection) {
  LevelWorld lw(30);
  auto* lv = lw.Level<LV_30>();
  ASSERT_NE(lv, nullptr);
  ClickMatching* board = lv->match.get();
  ASSERT_NE(board, nullptr);
  // Walks the level to its matching board; the closing expect confirms panel2 is showing before
  // its toys are looked up.
  lw.Run("tap rightBtn\nwait 0.5\ntap sw_dp\nwait 1.8\ntap sw_heiAnim\nframes 2\nexpect active panel2\n");
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject* leftBall = rt.Find("Canvas/Lv_30/Back/panel2/left/sw_qiu");
  engine::SceneObject* rightBall = rt.Find("Canvas/Lv_30/Back/panel2/right/sw_qiu");
  engine::SceneObject* leftBear = rt.Find("Canvas/Lv_30/Back/panel2/left/sw_xiong");
  // Stops the test here if a path finds nothing, since the next line already dereferences
  // leftBall.
  ASSERT_TRUE(leftBall && rightBall && leftBear);
  // Read before the first tap, so later sizes are compared with the scene's own scale, whatever it
  // is.
  const float scale = leftBall->transform()->localScale().x;

  // Full paths are needed because both boards hold a toy named sw_qiu.
  lw.Run("tap Canvas/Lv_30/Back/panel2/left/sw_qiu\nframes 2\n");
  EXPECT_EQ(board->CurSelect(), leftBall);
  EXPECT_FLOAT_EQ(leftBall->transform()->localScale().x, scale * ClickMatching::kSelectedScale);

  lw.Run("tap Canvas/Lv_30/Back/panel2/left/sw_xiong\nframes 2\n");
  EXPECT_EQ(board->CurSelect(), leftBear) << "another name takes the selection";
  EXPECT_FLOAT_EQ(leftBall->transform()->localScale().x, scale);

  // The bear holds the selection now, so the left ball must take it back before the right one can
  // complete a pair.
  lw.Run("tap Canvas/Lv_30/Back/panel2/left/sw_qiu\nframes 2\n");
  // Drops sounds recorded by the earlier taps, so the count below covers just the pairing tap.
  lw.world->audio->ClearEvents();
  lw.Run("tap Canvas/Lv_30/Back/panel2/right/sw_qiu\nframes 2\n");
  EXPECT_FALSE(leftBall->activeSelf());
  EXPECT_FALSE(rightBall->activeSelf());
  EXPECT_EQ(board->CurSelect(), nullptr);
  EXPECT_EQ(lw.world->audio->Count(engine::AudioEvent::Kind::PlayOneShot, "goods_get"), 1u) << "one sound per pair";
}

}  // namespace
