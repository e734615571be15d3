/*
 * Checks delayed callbacks that run on real time, by advancing the Runtime clock by hand and
 * recording when and in what order they fire. Caller objects write to two logs shared by the
 * fixture, one of times and one of names. Entries are added through static functions, while the
 * SetTimeout component created in SetUp fires them as frames run.
 */
#include "game/framework/SetTimeout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace {

struct Caller {
  std::string name;
  std::vector<double>* log;
  std::vector<std::string>* order;
  float redoDelay = 0;
  void Call() {
    log->push_back(SetTimeout::Now());
    order->push_back(name);
  }
  void CallAndReAdd() {
    Call();
    // add ignores a callback that is already waiting, so the entry being fired must no longer
    // count as listed for this to take effect.
    SetTimeout::add(redoDelay, CallBack<>::From<&Caller::CallAndReAdd>(this), true);
  }
  void CallAndClear() {
    Call();
    SetTimeout::RemoveAll();
  }
  CallBack<> cb() { return CallBack<>::From<&Caller::Call>(this); }
};

// Real time is driven by hand: every frame advances the clock by an exact binary fraction.
class SetTimeoutTest : public ::testing::Test {
protected:
  void SetUp() override { rt.CreateRoot("Timers")->AddComponent<SetTimeout>(); }
  // Runs whole frames until the duration is covered: RunFor(0.75) is three frames of 0.25 s.
  void RunFor(double seconds, double step = 0.25) {
    for (double t = 0; t < seconds; t += step) rt.RunFrame(step);
  }
  engine::Runtime rt;
  std::vector<double> times;
  std::vector<std::string> order;
  Caller a{"a", &times, &order}, b{"b", &times, &order}, c{"c", &times, &order};
};

TEST_F(SetTimeoutTest, AddingTwiceKeepsTheFirstEntry) {
  SetTimeout::add(1, a.cb(), true);
  RunFor(0.5);
  SetTimeout::add(1, a.cb(), true);  // neither re-armed nor doubled
  EXPECT_EQ(SetTimeout::mCallbackList().size(), 1u);
  // The call comes at 1.0 s, counted from the first add; re-arming at 0.5 s would have moved it to
  // 1.5 s.
  RunFor(3);
  EXPECT_EQ(times, std::vector<double>{1.0});
  EXPECT_NE(SetTimeout::inst(), nullptr);
}

TEST_F(SetTimeoutTest, ResetTimeCountsTheDelayAgainFromNow) {
  SetTimeout::add(1, a.cb(), true);
  RunFor(0.75);
  // At 0.75 s the full delay of 1 s starts over, which gives 1.75 s.
  SetTimeout::resetTime(a.cb());
  RunFor(2);
  EXPECT_EQ(times, std::vector<double>{1.75});
}

TEST_F(SetTimeoutTest, OnceEntryMayAddItselfAgain) {
  a.redoDelay = 0.5;
  SetTimeout::add(1, CallBack<>::From<&Caller::CallAndReAdd>(&a), true);
  RunFor(2);
  EXPECT_EQ(times, (std::vector<double>{1.0, 1.5, 2.0}));
}

TEST_F(SetTimeoutTest, DueEntriesFireInTheOrderAdded) {
  SetTimeout::add(0.75, b.cb(), true);
  SetTimeout::add(0.5, a.cb(), true);
  SetTimeout::add(0.25, c.cb(), true);
  // One long frame makes the three entries due together, so the order of adding decides and not
  // the shorter delay.
  rt.RunFrame(1.0);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(SetTimeoutTest, RepeatingEntryCatchesUpAfterAGap) {
  SetTimeout::add(1, a.cb(), false);
  // The calls due at 1, 2 and 3 s are made up in one frame, each seeing 3.5 s as the current time.
  // The next stays due at 4 s, so the rhythm does not shift.
  rt.RunFrame(3.5);  // the application was in the background
  EXPECT_EQ(times, (std::vector<double>{3.5, 3.5, 3.5}));
  rt.RunFrame(0.25);
  EXPECT_EQ(times.size(), 3u);
  rt.RunFrame(0.25);
  EXPECT_EQ(times, (std::vector<double>{3.5, 3.5, 3.5, 4.0}));
  EXPECT_EQ(SetTimeout::mCallbackList().front().endTime, 5.0);
}

TEST_F(SetTimeoutTest, RepeatingEntryWithoutAPeriodFiresOncePerFrame) {
  SetTimeout::add(0, a.cb(), false);
  // With a zero period, catching up would never get past the current time, so the entry fires once
  // in each of the four frames.
  RunFor(1);
  EXPECT_EQ(times.size(), 4u);
}

TEST_F(SetTimeoutTest, RemoveAllFromACallbackStopsTheRest) {
  SetTimeout::add(0.25, CallBack<>::From<&Caller::CallAndClear>(&a), true);
  SetTimeout::add(0.25, b.cb(), true);
  SetTimeout::add(2, c.cb(), true);
  // a and b are due in the same frame, but a clears the list before b is reached; c is dropped
  // long before its 2 s.
  RunFor(3);
  EXPECT_EQ(order, std::vector<std::string>{"a"});
}

TEST_F(SetTimeoutTest, RemoveAndContains) {
  SetTimeout::add(1, a.cb(), true);
  SetTimeout::add(1, b.cb(), true);
  EXPECT_TRUE(SetTimeout::contains(a.cb()));
  EXPECT_TRUE(SetTimeout::remove(a.cb()));
  EXPECT_FALSE(SetTimeout::remove(a.cb()));
  EXPECT_FALSE(SetTimeout::contains(a.cb()));
  RunFor(2);
  EXPECT_EQ(order, std::vector<std::string>{"b"});
}

TEST_F(SetTimeoutTest, EmptyCallbackIsDropped) {
  SetTimeout::add(0, CallBack<>(), true);
  rt.RunFrame(0.25);
  EXPECT_TRUE(SetTimeout::mCallbackList().empty());
}

TEST_F(SetTimeoutTest, RealTimeGoesOnWhileTheGameIsPaused) {
  engine::Time::setTimeScale(0);
  SetTimeout::add(1, a.cb(), true);
  RunFor(1);
  EXPECT_EQ(times, std::vector<double>{1.0});
}

TEST_F(SetTimeoutTest, Add2WaitsScaledTimeOutsideTheList) {
  engine::Time::setTimeScale(0.5f);
  auto* st = rt.FindRoot("Timers")->GetComponent<SetTimeout>();
  // add2 follows game time: at half speed, one scaled second takes two real ones. After 1.75 s
  // only 0.875 have passed, so nothing has fired yet.
  st->add2(1, a.cb());
  EXPECT_TRUE(SetTimeout::mCallbackList().empty());
  SetTimeout::RemoveAll();  // does not see it
  RunFor(1.75);
  EXPECT_TRUE(times.empty());
  RunFor(0.25);
  EXPECT_EQ(times, std::vector<double>{2.0});
}

TEST_F(SetTimeoutTest, ListBelongsToTheRuntime) {
  SetTimeout::add(1, a.cb(), true);
  engine::Runtime other;
  EXPECT_TRUE(SetTimeout::mCallbackList().empty());
}

}  // namespace
