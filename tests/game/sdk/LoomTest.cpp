/*
 * Steps the main-thread action queue by hand and checks in which frame queued actions run. SetUp
 * creates the queue inside the fixture's runtime, Record makes actions that write a text entry
 * into ran, and Frame moves the clock on by a quarter second. The tests queue actions, step frames
 * and compare ran with the expected entries, so label, parameter, order and time are checked
 * together.
 */
#include "game/sdk/Loom.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using Tanquil::Loom;

namespace {

class LoomTest : public ::testing::Test {
protected:
  void SetUp() override { Loom::Initialize(); }
  // Frames of exactly 0.25 s so that due times compare exactly.
  void Frame() { rt.RunFrame(0.25); }
  Tanquil::LoomAction Record(std::string what) {
    return [this, what](const std::any& p) {
      ran.push_back(what + (p.has_value() ? "=" + std::to_string(std::any_cast<int>(p)) : "") + "@" +
                    std::to_string(engine::Time::time()).substr(0, 4));
    };
  }
  engine::Runtime rt;
  std::vector<std::string> ran;
};

TEST_F(LoomTest, InitializeMakesOneHiddenQueueObject) {
  Loom::Initialize();
  ASSERT_NE(rt.FindRoot("Loom"), nullptr);
  EXPECT_EQ(rt.roots().size(), 1u);
  EXPECT_TRUE(Loom::initialized());
  EXPECT_EQ(Loom::Current(), rt.FindRoot("Loom")->GetComponent<Loom>());
}

TEST_F(LoomTest, ImmediateActionsRunInTheNextFrameInOrderWithTheirParameter) {
  Loom::QueueOnMainThread(Record("a"));
  Loom::QueueOnMainThread(Record("b"), 7);
  Loom::QueueOnMainThread(Record("c"), 8, 0.f);
  EXPECT_TRUE(ran.empty());
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"a@0.25", "b=7@0.25", "c=8@0.25"}));
}

TEST_F(LoomTest, DelayedActionRunsOnTheFirstFrameThatIsDue) {
  Frame();  // t = 0.25
  Loom::QueueOnMainThread(Record("late"), 1, 0.5f);
  Frame();  // 0.5
  EXPECT_TRUE(ran.empty());
  Frame();  // 0.75 = 0.25 + 0.5
  EXPECT_EQ(ran, std::vector<std::string>{"late=1@0.75"});
  EXPECT_EQ(Loom::PendingDelayed(), 0u);
}

TEST_F(LoomTest, DelayedActionsKeepTheirOrderAndTheRestWait) {
  Loom::QueueOnMainThread(Record("x"), 1, 0.5f);
  Loom::QueueOnMainThread(Record("y"), 2, 1.f);
  // Queued after y but due before it, so z must pass y without disturbing x, which has the same
  // due time and came first.
  Loom::QueueOnMainThread(Record("z"), 3, 0.5f);
  Frame();
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"x=1@0.50", "z=3@0.50"}));
  EXPECT_EQ(Loom::PendingDelayed(), 1u);
  Frame();
  Frame();
  EXPECT_EQ(ran.back(), "y=2@1.00");
}

TEST_F(LoomTest, ActionsQueuedByAnActionWaitForTheNextFrame) {
  Loom::QueueOnMainThread([this](const std::any&) {
    ran.push_back("first");
    Loom::QueueOnMainThread(Record("second"));
  });
  Frame();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  Frame();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second@0.50"}));
}

TEST_F(LoomTest, DelayFromAnotherThreadCountsFromTheLatestFrame) {
  Frame();
  Frame();  // t = 0.5
  // Joined before the next frame, so the action is surely queued at t = 0.5 and falls due at 0.5 +
  // 0.5 = 1.0.
  std::thread t([this] { Loom::QueueOnMainThread(Record("w"), 0, 0.5f); });
  t.join();
  Frame();  // 0.75
  EXPECT_TRUE(ran.empty());
  Frame();  // 1.0
  EXPECT_EQ(ran, std::vector<std::string>{"w=0@1.00"});
}

TEST_F(LoomTest, ADisabledQueueKeepsItsActionsUntilItRunsAgain) {
  engine::SceneObject* obj = rt.FindRoot("Loom");
  obj->SetActive(false);
  EXPECT_EQ(Loom::Current(), nullptr);
  EXPECT_EQ(rt.roots().size(), 1u) << "not made again";
  // Current() is null here, yet queueing must still find the disabled queue and store the action
  // rather than drop it.
  Loom::QueueOnMainThread(Record("kept"));
  Frame();
  EXPECT_TRUE(ran.empty());
  obj->SetActive(true);
  Frame();
  EXPECT_EQ(ran.size(), 1u);
}

// Uses plain TEST because the fixture would already have created the queue in SetUp.
TEST(LoomWithoutQueueTest, ActionsBeforeTheQueueExistsAreDropped) {
  engine::Runtime rt;
  bool ran = false;
  Loom::QueueOnMainThread([&ran](const std::any&) { ran = true; });
  EXPECT_EQ(Loom::PendingActions(), 0u);
  Loom::Initialize();
  rt.RunFrame(0.25);
  EXPECT_FALSE(ran);
}

TEST_F(LoomTest, RunAsyncRunsOnAnotherThreadAndCountsItself) {
  std::promise<std::thread::id> where;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The action blocks on released, which holds the thread alive while numThreads is read. Without
  // that it could finish first and the count of 1 would be missed.
  EXPECT_EQ(Loom::RunAsync([&] {
              where.set_value(std::this_thread::get_id());
              released.wait();
            }),
            nullptr);
  std::thread::id id = where.get_future().get();
  EXPECT_NE(id, std::this_thread::get_id());
  EXPECT_EQ(Loom::numThreads.load(), 1);
  release.set_value();
  // The count comes down once the action has returned.
  while (Loom::numThreads.load() != 0) std::this_thread::yield();
}

}  // namespace
