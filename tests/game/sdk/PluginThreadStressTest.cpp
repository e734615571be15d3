// Plug-in callbacks fired from several threads at once while the main thread runs frames. Built a
// second time with ThreadSanitizer (tests/tsan.cmake), where any unguarded access between the
// plug-in's threads and the game shows up as a report.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "game/sdk/TQAdsManager.h"
#include "game/sdk/TQPluginSDKAndroid.h"
#include "tests/game/sdk/SdkTestSupport.h"

using namespace TQPluginSDK;

namespace {

constexpr int kThreads = 4;
constexpr int kPerThread = 400;

// (Named apart from other tests: GCC gives callback thunks of anonymous-namespace methods weak
// linkage, so same-named helpers in two test files would share one thunk.)
struct StressVideoEnds {
  int completed = 0, other = 0;
  void On(const std::string&, const Tanquil::TQEventArgs& a) { (Tanquil::TQEventArgBool(a, 0) ? completed : other)++; }
};

class PluginThreadStressTest : public rrtest::SdkTest {
protected:
  void SetUp() override {
    sys = &InstallRecordingSystem();
    std::vector<std::unique_ptr<TQAdsUnit>> list;
    list.push_back(std::make_unique<TQBannerUnit>("banner"));
    list.push_back(std::make_unique<TQRewardedvideoUnit>("rewardedvideo"));
    TQAdsManager::SP().Init(std::move(list), "cfg", 1);
    bus.AddEvent(TQAdsManager::RewardedVideoOver_ADS, Tanquil::TQEventHandler::From<&StressVideoEnds::On>(&ends),
                 &ends);
  }

  // Runs frames on this (the main) thread until every worker has finished, then joins them.
  void RunWhile(std::vector<std::thread>& workers, std::atomic<int>& finished) {
    while (finished.load() < static_cast<int>(workers.size())) Frame(1.0 / 60);
    for (auto& t : workers) t.join();
  }

  rrtest::RecordingSystem* sys = nullptr;
  StressVideoEnds ends;
};

TEST_F(PluginThreadStressTest, EveryCallbackRunsExactlyOnceOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> seen;  // main thread only
  bool offMain = false;
  auto proxy = std::make_shared<TQADSListener>();  // what the plug-in calls on its own threads

  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        const int id = t * kPerThread + i;
        switch (i % 4) {
          case 0: proxy->Invoke("onAdRewarded", {std::string("rewardedvideo"), std::string("complete"), 1.f}); break;
          case 1: proxy->Invoke("onAdRewarded", {std::string("rewardedvideo"), std::string("skipped"), 0.f}); break;
          case 2:
            proxy->Invoke(i % 8 == 2 ? "onAdFailedToLoad" : "onAdLoaded", {std::string("banner"), std::string("r")});
            break;
          case 3: break;
        }
        // Plain actions carry their id, some of them delayed, so that losses and repeats show.
        Tanquil::LoomAction record = [&, id](const std::any&) {
          if (std::this_thread::get_id() != mainThread) offMain = true;
          seen.push_back(id);
        };
        Tanquil::Loom::QueueOnMainThread(record, std::any(id), i % 5 == 0 ? 0.05f : 0.f);
      }
      finished.fetch_add(1);
    });
  }
  RunWhile(workers, finished);
  RunFor(0.5, 1.0 / 60);  // the delayed ones fall due

  EXPECT_FALSE(offMain);
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads * kPerThread));
  std::set<int> unique(seen.begin(), seen.end());
  EXPECT_EQ(unique.size(), seen.size()) << "an action ran twice";
  EXPECT_EQ(*unique.begin(), 0);
  EXPECT_EQ(*unique.rbegin(), kThreads * kPerThread - 1);
  EXPECT_EQ(ends.completed, kThreads * kPerThread / 4);
  EXPECT_EQ(ends.other, kThreads * kPerThread / 4);
  EXPECT_EQ(Tanquil::Loom::PendingActions() + Tanquil::Loom::PendingDelayed(), 0u);
}

TEST_F(PluginThreadStressTest, ListenerMayGoWhileCallbacksArrive) {
  auto proxy = std::make_shared<TQADSListener>();
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&] {
      for (int i = 0; i < kPerThread; ++i)
        proxy->Invoke("onAdRewarded", {std::string("rewardedvideo"), std::string("complete"), 1.f});
      finished.fetch_add(1);
    });
  Frame();
  rt.Drop<TQAdsManager>();  // leaves the listener slot while the workers are calling
  RunWhile(workers, finished);
  Frame();
  EXPECT_EQ(TQPluginSDKMgr::ADSListener(), nullptr);
  const int before = ends.completed;
  proxy->onAdRewarded("rewardedvideo", "complete", 1);
  Frame();
  EXPECT_EQ(ends.completed, before) << "nothing reaches a manager that has gone";
  EXPECT_LE(ends.completed, kThreads * kPerThread);
}

}  // namespace
