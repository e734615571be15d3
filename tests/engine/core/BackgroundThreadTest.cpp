#include "engine/core/BackgroundThread.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
struct Scheduling {
  int policy;
  int nice;
};

Scheduling OfThisThread() {
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  return {sched_getscheduler(0), getpriority(PRIO_PROCESS, tid)};
}

// A worker below the frames: batch, so that a tap waking it does not hand it the main thread's
// core, and at a lower priority than the thread that started it, which is left as it was.
TEST(BackgroundThread, TheWorkerGoesBelowAndItsStarterStaysAsItWas) {
  const Scheduling before = OfThisThread();
  Scheduling worker{};
  std::thread([&worker] {
    engine::MakeBackgroundThread();
    worker = OfThisThread();
  }).join();
  EXPECT_EQ(worker.policy, SCHED_BATCH);
  EXPECT_GT(worker.nice, before.nice);
  const Scheduling after = OfThisThread();
  EXPECT_EQ(after.policy, before.policy);
  EXPECT_EQ(after.nice, before.nice);
}
#endif

}  // namespace
