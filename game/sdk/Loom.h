#pragma once
// Runs actions on the main thread on behalf of other threads (plug-in callbacks), now or after a
// delay of game time, and runs work on a small thread pool.
//
// Threads: the queue methods may be called from any thread at any time. Everything else —
// Initialize, Current, the per-frame step — is main-thread only. The queues belong to the current
// Runtime and are created by the first Initialize; an action queued before that (or after the
// Runtime has gone) has nowhere to run and is dropped, which is why the ad manager initialises the
// queue before it asks the plug-in for anything.
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/framework/CallBack.h"

namespace Tanquil {

// An action takes one dynamically typed parameter (empty when queued without one).
using LoomAction = CallBack<const std::any&>;

struct NoDelayedQueueItem {
  LoomAction action;
  std::any param;
};

struct DelayedQueueItem {
  float time = 0;  // due game time, seconds
  LoomAction action;
  std::any param;
};

namespace detail {
struct LoomQueues;
}

class Loom : public engine::Component {
  RR_COMPONENT(Loom)

public:
  static int32_t maxThreads;               // RunAsync's limit of concurrent actions
  static std::atomic<int32_t> numThreads;  // RunAsync actions running now

  // Creates the hidden, persistent object "Loom" with this component, once per Runtime.
  static void Initialize();
  static bool initialized();
  // Initialize(), then the component (null once it has been disabled).
  static Loom* Current();

  static void QueueOnMainThread(const LoomAction& action);
  static void QueueOnMainThread(const LoomAction& action, std::any param);
  // `time` seconds of game time from now; 0 runs in the next frame like the forms above.
  static void QueueOnMainThread(const LoomAction& action, std::any param, float time);

  // Runs `a` on the thread pool, waiting (100 ms steps) while maxThreads actions are running.
  // Returns nothing usable.
  static std::nullptr_t RunAsync(std::function<void()> a);

  // Items waiting in the two queues (diagnostics and tests; a snapshot when other threads queue).
  static size_t PendingActions();
  static size_t PendingDelayed();

  void Awake() override;
  void OnDisable() override;
  // Runs what was queued before this step began; what is queued while it runs waits a frame.
  void Update() override;

private:
  static void RunAction(const std::function<void()>& a);

  std::shared_ptr<detail::LoomQueues> m_queues;
  std::vector<NoDelayedQueueItem> _currentActions;
  std::vector<DelayedQueueItem> _currentDelayed;
};

}  // namespace Tanquil
