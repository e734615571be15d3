/*
 * Drives the scheduler of a fresh runtime by hand and checks which callbacks run, in what order
 * and with what argument. Owner methods are registered as handlers, and every call appends to the
 * shared g_log and to the owner's own fired and args lists. Pass advances the frame number, clears
 * the log and runs the schedule once, so g_log holds one frame's calls while fired gathers frame
 * numbers over the whole test.
 */
#include "game/framework/TQSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace Tanquil;

namespace {

std::vector<std::string> g_log;

struct Owner {
  std::string name;
  TQSchedule* sched = nullptr;
  int frame = 0;  // set by the test before each pass
  std::vector<int> fired{};
  std::vector<float> args{};
  void Tick(float dlt) {
    g_log.push_back(name);
    fired.push_back(frame);
    args.push_back(dlt);
  }
  void TickB(float dlt) { Tick(dlt); }
  void RemoveAndReAdd(float dlt) {
    Tick(dlt);
    sched->RemoveSchedule(Handler(), this);
    sched->AddScheduleTimer(Handler2(), this, 1.f, false);
  }
  void AddAnother(float dlt) {
    Tick(dlt);
    sched->AddScheduleEntry(TQLoopHandler::From<&Owner::TickB>(this), this, 1, false);
  }
  TQLoopHandler Handler() { return TQLoopHandler::From<&Owner::RemoveAndReAdd>(this); }
  // Binds the same method and object as Handler, so RemoveAndReAdd registers a handler equal to
  // the one it has just removed, from inside that handler's own call.
  TQLoopHandler Handler2() { return TQLoopHandler::From<&Owner::RemoveAndReAdd>(this); }
};

TQLoopHandler TickOf(Owner& o) { return TQLoopHandler::From<&Owner::Tick>(&o); }

class TQScheduleTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_log.clear();
    for (auto* o : {&a, &b, &c}) o->sched = &s;
  }
  void Pass(float dlt) {
    ++frame;
    for (auto* o : {&a, &b, &c}) o->frame = frame;
    g_log.clear();
    s.RunSchedule(dlt);
  }
  using V = std::vector<std::string>;

  // Members are built in declaration order, so the runtime exists before Create is called, and it
  // is destroyed after the owners.
  engine::Runtime rt;
  TQSchedule& s = TQSchedule::Create();
  Owner a{"a"}, b{"b"}, c{"c"};
  int frame = 0;
};

TEST_F(TQScheduleTest, AscendingPriorityRenderLast) {
  s.AddScheduleRender(TickOf(c), &c);
  s.AddScheduleTimer(TickOf(b), &b, 0.f, false);  // interval 0: due every frame, priority 1000
  s.AddScheduleEntry(TickOf(a), &a);              // priority 500
  Pass(0.1f);
  EXPECT_EQ(g_log, (V{"a", "b", "c"}));
  EXPECT_EQ(a.args, std::vector<float>{0.1f});
  EXPECT_EQ(b.args, std::vector<float>{0.f});  // timers are always called with 0
}

TEST_F(TQScheduleTest, EqualPrioritiesRunInRegistrationOrder) {
  s.AddScheduleEntry(TickOf(c), &c, 7, false);
  s.AddScheduleEntry(TickOf(a), &a, 7, false);
  s.AddScheduleEntry(TickOf(b), &b, 7, false);
  Pass(0.1f);
  EXPECT_EQ(g_log, (V{"c", "a", "b"}));
}

TEST_F(TQScheduleTest, ReAddingAnEntryOnlyChangesThePausedFlag) {
  s.AddScheduleEntry(TickOf(a), &a, 100, false);
  s.AddScheduleEntry(TickOf(b), &b, 200, false);
  s.AddScheduleEntry(TickOf(a), &a, 300, true);
  Pass(0.1f);
  EXPECT_EQ(g_log, V{"b"});
  // With the new priority 300, a would run after b at 200; the order a, b shows that the first
  // registration still decides.
  s.AddScheduleEntry(TickOf(a), &a, 300, false);
  Pass(0.1f);
  EXPECT_EQ(g_log, (V{"a", "b"}));  // still priority 100
  EXPECT_EQ(s.Find(TickOf(a), &a)->priority(), 100);
}

TEST_F(TQScheduleTest, TimerIntervalTwoRepeatThreeAtHalfSecondFrames) {
  // Interval 2, no delay, three calls: at 0.5 a pass the interval fills every fourth pass, so
  // calls fall in passes 4, 8 and 12. Eleven passes stop just short of the third.
  s.AddScheduleTimer(TickOf(a), &a, 2.f, 0.f, 3, 1000, false);
  for (int i = 0; i < 11; ++i) Pass(0.5f);
  EXPECT_EQ(a.fired, (std::vector<int>{4, 8}));
  Pass(0.5f);
  EXPECT_EQ(a.fired, (std::vector<int>{4, 8, 12}));
  EXPECT_TRUE(s.RunList().empty());  // dropped at the end of the 12th pass
  EXPECT_EQ(s.TargetList(&a), nullptr);
  for (int i = 0; i < 8; ++i) Pass(0.5f);
  EXPECT_EQ(a.fired.size(), 3u);
}

TEST_F(TQScheduleTest, DelayFiringCountsTowardRepeatAndStartsTheFirstInterval) {
  // Interval 1, delay 1.5, two calls: the delay ends in pass 3 and one interval later is pass 5.
  // The delayed call uses up one of the two, so passes 6 to 10 add nothing.
  s.AddScheduleTimer(TickOf(a), &a, 1.f, 1.5f, 2, 1000, false);
  for (int i = 0; i < 10; ++i) Pass(0.5f);
  EXPECT_EQ(a.fired, (std::vector<int>{3, 5}));
}

TEST_F(TQScheduleTest, ReAddingATimerRestartsItWithTheNewSettings) {
  s.AddScheduleTimer(TickOf(a), &a, 1.f, 0.f, 0, 1000, false);
  s.AddScheduleEntry(TickOf(b), &b, 1500, false);
  Pass(0.5f);
  EXPECT_EQ(g_log, V{"b"});
  s.AddScheduleTimer(TickOf(a), &a, 1.f, 0.f, 0, 2000, false);  // elapsed back to 0, runs after b
  // Had the 0.5 from the first pass been kept, the timer would be due here; starting from 0 it
  // needs this pass and the next.
  Pass(0.5f);
  EXPECT_EQ(g_log, V{"b"});
  Pass(0.5f);
  EXPECT_EQ(g_log, (V{"b", "a"}));
}

TEST_F(TQScheduleTest, TimerRemovedAndAddedAgainInOneFrameKeepsRunning) {
  s.AddScheduleTimer(a.Handler(), &a, 1.f, false);
  Pass(1.f);
  Pass(1.f);
  Pass(1.f);
  EXPECT_EQ(a.fired, (std::vector<int>{1, 2, 3}));
  // One entry and no pending removal: the repeated remove and add neither piles up duplicates nor
  // leaves a mark that would drop the timer later.
  EXPECT_EQ(s.RunList().size(), 1u);
  EXPECT_EQ(s.RemoveDirtyCount(), 0);
}

TEST_F(TQScheduleTest, AddedDuringThePassRunsFromTheNextFrame) {
  s.AddScheduleEntry(TQLoopHandler::From<&Owner::AddAnother>(&a), &a, false);
  Pass(0.1f);
  EXPECT_EQ(g_log, V{"a"});
  // AddAnother registers TickB again in this pass, but it is already present, so the log gets two
  // calls and not three.
  Pass(0.1f);
  EXPECT_EQ(g_log, (V{"a", "a"}));  // TickB (priority 1) first, then AddAnother (500)
}

TEST_F(TQScheduleTest, PausedTimerCountsNoTime) {
  s.AddScheduleTimer(TickOf(a), &a, 1.f, false);
  Pass(0.5f);
  s.PauseShcedule(TickOf(a), &a);
  for (int i = 0; i < 4; ++i) Pass(0.5f);
  EXPECT_TRUE(a.fired.empty());
  s.ResumeShcedule(TickOf(a), &a);
  Pass(0.5f);
  // Pass 1 gave 0.5, passes 2 to 5 were paused and gave nothing, and pass 6 completes the interval
  // of 1.
  EXPECT_EQ(a.fired, std::vector<int>{6});
}

TEST_F(TQScheduleTest, RemovalDuringThePassSkipsWhatIsNotYetReached) {
  struct Remover {
    TQSchedule* s;
    Owner* victim;
    void Run(float) { s->RemoveSchedule(TickOf(*victim), victim); }
  } r{&s, &b};
  // Priority 1 puts the remover ahead of b, so b is removed after the pass has begun but before
  // its turn.
  s.AddScheduleEntry(TQLoopHandler::From<&Remover::Run>(&r), &r, 1, false);
  s.AddScheduleEntry(TickOf(b), &b, 2, false);
  s.AddScheduleEntry(TickOf(c), &c, 3, false);
  Pass(0.1f);
  EXPECT_EQ(g_log, V{"c"});
  EXPECT_EQ(s.RunList().size(), 2u);
  s.RemoveAllSchedule(&c);
  s.RemoveSchedule(TickOf(a), &a);  // never registered: no-op
  // Only c awaits dropping; the next pass clears it and leaves the remover as the single entry.
  EXPECT_EQ(s.RemoveDirtyCount(), 1);
  Pass(0.1f);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(s.RunList().size(), 1u);
}

TEST_F(TQScheduleTest, IdsCountPerRuntimeFromOne) {
  s.AddScheduleEntry(TickOf(a), &a);
  s.AddScheduleEntry(TickOf(b), &b);
  EXPECT_EQ(s.Find(TickOf(a), &a)->ID(), 1);
  EXPECT_EQ(s.Find(TickOf(b), &b)->ID(), 2);
  // The first runtime is still alive here, yet SP now answers with the new runtime's schedule.
  engine::Runtime other;
  TQSchedule& fresh = TQSchedule::SP();
  EXPECT_NE(&fresh, &s);
  fresh.AddScheduleEntry(TickOf(c), &c);
  EXPECT_EQ(fresh.Find(TickOf(c), &c)->ID(), 1);
}

}  // namespace
