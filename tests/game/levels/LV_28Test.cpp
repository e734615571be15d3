// Level 28: the clock's quarter turns, and what the gift box gives for each clock reading.
#include <gtest/gtest.h>

#include <string>

#include "game/levels/LV_28.h"
#include "tests/game/levels/LevelWorld.h"

namespace {

using leveltest::LevelWorld;

// Each tap turns the hand by -90 degrees, and CurAngle gives that rotation brought into the range
// 0 to 359, so -90 reads as 270 and -270 as 90.
TEST(Level28Clock, EachTapTurnsTheHandAQuarterAndWrapsAtAFullTurn) {
  LevelWorld lw(28);
  auto* lv = lw.Level<LV_28>();
  ASSERT_NE(lv, nullptr);
  ASSERT_NE(lv->mclock.get(), nullptr);
  EXPECT_EQ(lv->mclock->CurAngle(), 270) << "the scene starts the hand at three o'clock";
  // The third tap has to leave the rotation at 0, not -360. The fourth is back at the starting
  // 270, and the last two show that the cycle repeats.
  const int readings[] = {180, 90, 0, 270, 180, 90};
  const float rotations[] = {-180, -270, 0, -90, -180, -270};
  for (int i = 0; i < 6; ++i) {
    lw.Run("tap mclock\nframes 1\n");
    EXPECT_EQ(lv->mclock->CurAngle(), readings[i]) << "after tap " << i + 1;
    EXPECT_FLOAT_EQ(lv->mclock->sw_sz->transform()->localEulerAngles().z, rotations[i]) << "after tap " << i + 1;
  }
}

struct GiftCase {
  float handRotation;   // what the engine reports for the hand, before normalising
  const char* outcome;  // "sw_maAnim", "sw_zdAnim", "d_ykq" or "" (nothing)
};

class Level28GiftBox : public ::testing::TestWithParam<GiftCase> {};

TEST_P(Level28GiftBox, GivesWhatTheClockSays) {
  LevelWorld lw(28);
  auto* lv = lw.Level<LV_28>();
  ASSERT_NE(lv, nullptr);
  // The hand is set directly, since taps only reach quarter turns and some rows need angles
  // between them, such as 45.
  lv->mclock->sw_sz->transform()->setLocalEulerAngles({0, 0, GetParam().handRotation});
  lv->ClickLiWuHe(true);
  const std::string want = GetParam().outcome;
  // All three objects are checked in every row, so the right one appearing together with another
  // also fails.
  for (const char* name : {"sw_maAnim", "sw_zdAnim", "d_ykq"})
    lw.Run(std::string("expect ") + (want == name ? "active " : "inactive ") + name + "\n");
}

// Rows a full turn apart, such as 270 and -90, must agree. 179.5 guards against rounding a near
// miss to 180.
INSTANTIATE_TEST_SUITE_P(Readings, Level28GiftBox,
                         ::testing::Values(GiftCase{0, "sw_maAnim"}, GiftCase{360, "sw_maAnim"},
                                           GiftCase{-360, "sw_maAnim"}, GiftCase{90, "sw_zdAnim"},
                                           GiftCase{270, "sw_zdAnim"}, GiftCase{-90, "sw_zdAnim"},
                                           GiftCase{-270, "sw_zdAnim"}, GiftCase{180, "d_ykq"}, GiftCase{-180, "d_ykq"},
                                           GiftCase{45, ""}, GiftCase{179.5f, ""}));

}  // namespace
