#include "engine/platform/FrameLimiter.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class FrameLimiterTest : public ::testing::Test {
protected:
  // One frame: `work` seconds of work, then the limiter's answer, which the loop then sleeps.
  double Frame(double work, int fps = 60) {
    now += work;
    double wait = limiter.NextWait(fps);
    now += wait;
    return wait;
  }
  double now = 100.0;
  FrameLimiter limiter{[this] { return now; }};
};

constexpr double kPeriod = 1.0 / 60;

TEST_F(FrameLimiterTest, WaitsOutTheRestOfEachPeriod) {
  limiter.Reset();
  EXPECT_NEAR(Frame(0.0), kPeriod, 1e-9);  // the first frame anchors the schedule at "now"
  const double start = now;
  EXPECT_NEAR(Frame(0.005), kPeriod - 0.005, 1e-9);
  EXPECT_NEAR(Frame(0.010), kPeriod - 0.010, 1e-9);
  EXPECT_NEAR(Frame(0.0), kPeriod, 1e-9);
  EXPECT_NEAR(now - start, 3 * kPeriod, 1e-9);  // no drift: frame starts stay on the grid
}

TEST_F(FrameLimiterTest, SmallOverrunIsCaughtUpOnTheNextFrame) {
  Frame(0.0);
  const double start = now;
  EXPECT_EQ(Frame(kPeriod + 0.004), 0.0);                    // late by 4 ms: start at once
  EXPECT_NEAR(Frame(0.002), kPeriod - 0.004 - 0.002, 1e-9);  // and take it back from the next wait
  EXPECT_NEAR(now - start, 2 * kPeriod, 1e-9);
}

TEST_F(FrameLimiterTest, LongStallRestartsTheSchedule) {
  Frame(0.0);
  EXPECT_EQ(Frame(1.0), 0.0);  // a second-long hitch
  // No burst of zero waits to "catch up" on 59 missed frames: the next one is paced normally.
  EXPECT_NEAR(Frame(0.001), kPeriod - 0.001, 1e-9);
  EXPECT_NEAR(Frame(0.001), kPeriod - 0.001, 1e-9);
}

TEST_F(FrameLimiterTest, UnlimitedAndRateChanges) {
  EXPECT_EQ(limiter.NextWait(0), 0.0);
  EXPECT_EQ(limiter.NextWait(-1), 0.0);
  Frame(0.0, 30);
  EXPECT_NEAR(Frame(0.010, 30), 1.0 / 30 - 0.010, 1e-9);
  EXPECT_NEAR(Frame(0.010, 60), kPeriod - 0.010, 1e-9);
  EXPECT_EQ(Frame(0.010, 0), 0.0);
  // Coming back from unlimited starts a fresh schedule instead of using a stale deadline.
  now += 5.0;
  EXPECT_NEAR(Frame(0.0, 60), kPeriod, 1e-9);
}

TEST(FrameLimiterClockTest, DefaultClockIsMonotonic) {
  double a = FrameLimiter::SteadyNow();
  double b = FrameLimiter::SteadyNow();
  EXPECT_GE(b, a);
  FrameLimiter::Sleep(0);
  FrameLimiter::Sleep(-1);
}

}  // namespace
}  // namespace engine
