/*
 * Drives MyTime timers frame by frame and checks when their callbacks run. A MyTimeManager
 * component in the scene steps the begun timers as the Runtime runs frames, so SetUp adds it
 * before a timer begins. Frames last 0.25 s, which binary floating point holds exactly, so times
 * can be compared without drift.
 */
#include "game/framework/MyTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

class MyTimeTest : public ::testing::Test {
protected:
  void SetUp() override { rt.CreateRoot("Timers")->AddComponent<MyTimeManager>(); }
  void Frame() { rt.RunFrame(0.25); }
  double Now() { return rt.clock().time; }
  engine::Runtime rt;
};

TEST_F(MyTimeTest, PausedTimerKeepsItsRemainingTimeAndRatio) {
  MyTime t(2, false);
  double endedAt = -1;
  t.OnEnd([&] { endedAt = Now(); });
  t.Begin();
  EXPECT_EQ(MyTimeManager::timers().size(), 1u);
  for (int i = 0; i < 4; ++i) Frame();  // 1 s
  t.Pause();
  for (int i = 0; i < 20; ++i) {  // 5 s
    Frame();
    EXPECT_FLOAT_EQ(t.Ratio(), 0.5f);
  }
  // One second was used before the pause from 1 s to 6 s, so the other one runs out at 7 s. A
  // frame landing exactly on the end does not finish the timer.
  t.Continue();
  while (endedAt < 0 && Now() < 10) Frame();
  EXPECT_DOUBLE_EQ(endedAt, 7.25);  // the first update after 7 s
  EXPECT_FALSE(t.IsStart());
  EXPECT_EQ(t.FinishCount(), 1);
  EXPECT_TRUE(MyTimeManager::timers().empty());
}

TEST_F(MyTimeTest, LoopingTimerCallsOnLoopUntilReset) {
  MyTime t(0.5, true);
  int loops = 0, updates = 0;
  t.OnUpdate([&] { ++updates; });
  t.OnLoop([&] { ++loops; });
  t.Begin();
  for (int i = 0; i < 4; ++i) Frame();  // past the end after the 3rd update
  // Updates at 0.25 s and 0.5 s call OnUpdate. Those at 0.75 s and 1 s are past the end and call
  // OnLoop instead, since the timer does not rewind itself.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(loops, 2);
  t.Reset();
  Frame();
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(t.StartCount(), 1);
}

TEST_F(MyTimeTest, TimersChangedDuringAPass) {
  // The first timer's end destroys the second and starts a third; the pass must neither step the
  // freed one nor the new one.
  auto second = std::make_unique<MyTime>(5, false);
  MyTime third(5, false);
  MyTime first(0.1f, false);
  int secondSteps = 0;
  second->OnUpdate([&] { ++secondSteps; });
  first.OnEnd([&] {
    second.reset();
    third.Begin();
  });
  first.Begin();
  second->Begin();
  // first is stepped before second because it began earlier, and its 0.1 s are over within this
  // single frame.
  Frame();
  EXPECT_EQ(secondSteps, 0);
  EXPECT_FLOAT_EQ(third.CurTime(), third.StartTime());
  ASSERT_EQ(MyTimeManager::timers().size(), 1u);
  EXPECT_EQ(MyTimeManager::timers()[0], &third);
  Frame();
  EXPECT_FLOAT_EQ(third.CurTime() - third.StartTime(), 0.25f);
}

TEST_F(MyTimeTest, CancelledTimerStaysListedButInert) {
  MyTime t(1, false);
  int cancels = 0, updates = 0;
  t.OnCancel([&] { ++cancels; });
  t.OnUpdate([&] { ++updates; });
  t.Begin();
  t.Cancel();
  Frame();
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(t.Ratio(), 0.f);
  // Unlike a finished timer, a cancelled one keeps its place in the list.
  EXPECT_EQ(MyTimeManager::timers().size(), 1u);
}

}  // namespace
