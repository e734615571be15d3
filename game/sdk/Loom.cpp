#include "game/sdk/Loom.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/framework/TQSingleton.h"

namespace Tanquil {

namespace detail {

// The two queues, shared between the Loom component (which drains them) and every thread that
// queues. Held by shared_ptr so that a thread still queueing while the Runtime goes away writes
// into a queue nobody drains rather than into freed memory.
struct LoomQueues {
  std::mutex actionsLock;
  std::vector<NoDelayedQueueItem> _actions;
  std::atomic<bool> hasActions{false};  // lets the frame step skip the lock when nothing waits

  std::mutex delayedLock;
  std::vector<DelayedQueueItem> _delayed;
  std::atomic<bool> hasDelayed{false};

  // Game time as of the latest frame step. Other threads cannot read the clock (the main thread
  // advances it), so their delays count from here; the main thread uses the clock itself.
  std::atomic<float> now{0};
  std::thread::id mainThread;
};

}  // namespace detail

namespace {

using detail::LoomQueues;

std::mutex g_publishMutex;
std::shared_ptr<LoomQueues> g_published;  // the current Runtime's queues, for any thread

std::shared_ptr<LoomQueues> Published() {
  std::lock_guard<std::mutex> lock(g_publishMutex);
  return g_published;
}

// Per-Runtime state of the static facade (main thread only, apart from the published queues).
class LoomHost : public TQSingleton<LoomHost> {
public:
  std::shared_ptr<LoomQueues> queues = std::make_shared<LoomQueues>();
  engine::Ref<Loom> current;
  bool initialized = false;

  LoomHost() {
    queues->mainThread = std::this_thread::get_id();
    queues->now.store(engine::Time::time());
    std::lock_guard<std::mutex> lock(g_publishMutex);
    g_published = queues;
  }
  ~LoomHost() {
    std::lock_guard<std::mutex> lock(g_publishMutex);
    if (g_published == queues) g_published.reset();
  }

private:
  friend class TQSingleton<LoomHost>;
};

// A fixed set of workers that live for the process; RunAsync's limit keeps the number of
// simultaneously running actions at or below the number of workers.
class LoomPool {
public:
  static LoomPool& Instance() {
    static LoomPool pool;
    return pool;
  }
  void Post(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_jobs.push_back(std::move(job));
      if (m_idle == 0 && m_workers.size() < kMaxWorkers) m_workers.emplace_back([this] { Work(); });
    }
    m_wake.notify_one();
  }
  ~LoomPool() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (auto& t : m_workers) t.join();
  }

private:
  static constexpr size_t kMaxWorkers = 64;
  void Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      ++m_idle;
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      --m_idle;
      if (m_jobs.empty()) return;  // stopping, and nothing left to run
      auto job = std::move(m_jobs.front());
      m_jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<std::function<void()>> m_jobs;
  std::vector<std::thread> m_workers;
  size_t m_idle = 0;
  bool m_stop = false;
};

}  // namespace

RR_REGISTER(Loom)

void Loom::Bind(engine::ClassBinder<Loom>&) {}

int32_t Loom::maxThreads = 8;
std::atomic<int32_t> Loom::numThreads{0};

void Loom::Initialize() {
  LoomHost& host = LoomHost::SP();
  if (host.initialized) return;
  host.initialized = true;
  engine::SceneObject* obj = engine::Runtime::Current().CreateRoot("Loom");
  obj->AddComponent<Loom>();
}

bool Loom::initialized() {
  LoomHost* host = LoomHost::Existing();
  return host && host->initialized;
}

Loom* Loom::Current() {
  Initialize();
  return LoomHost::SP().current.get();
}

void Loom::QueueOnMainThread(const LoomAction& action) { QueueOnMainThread(action, std::any{}, 0.f); }

void Loom::QueueOnMainThread(const LoomAction& action, std::any param) {
  QueueOnMainThread(action, std::move(param), 0.f);
}

void Loom::QueueOnMainThread(const LoomAction& action, std::any param, float time) {
  std::shared_ptr<LoomQueues> q = Published();
  if (!q) return;
  if (time == 0) {
    std::lock_guard<std::mutex> lock(q->actionsLock);
    q->_actions.push_back({action, std::move(param)});
    q->hasActions.store(true, std::memory_order_release);
    return;
  }
  const float now = std::this_thread::get_id() == q->mainThread ? engine::Time::time() : q->now.load();
  std::lock_guard<std::mutex> lock(q->delayedLock);
  q->_delayed.push_back({now + time, action, std::move(param)});
  q->hasDelayed.store(true, std::memory_order_release);
}

std::nullptr_t Loom::RunAsync(std::function<void()> a) {
  Initialize();
  while (numThreads.load() >= maxThreads) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  numThreads.fetch_add(1);
  LoomPool::Instance().Post([a = std::move(a)] { RunAction(a); });
  return nullptr;
}

void Loom::RunAction(const std::function<void()>& a) {
  // The count must come down even when the action throws, or RunAsync would wait forever.
  struct Decrement {
    ~Decrement() { numThreads.fetch_sub(1); }
  } decrement;
  if (a) a();
}

size_t Loom::PendingActions() {
  std::shared_ptr<LoomQueues> q = Published();
  if (!q) return 0;
  std::lock_guard<std::mutex> lock(q->actionsLock);
  return q->_actions.size();
}

size_t Loom::PendingDelayed() {
  std::shared_ptr<LoomQueues> q = Published();
  if (!q) return 0;
  std::lock_guard<std::mutex> lock(q->delayedLock);
  return q->_delayed.size();
}

void Loom::Awake() {
  LoomHost& host = LoomHost::SP();
  host.current = this;
  host.initialized = true;
  m_queues = host.queues;
}

void Loom::OnDisable() {
  if (LoomHost* host = LoomHost::Existing(); host && host->current.get() == this) host->current.reset();
}

void Loom::Update() {
  if (!m_queues) return;
  LoomQueues& q = *m_queues;
  q.now.store(engine::Time::time());

  if (q.hasActions.load(std::memory_order_acquire)) {
    {
      std::lock_guard<std::mutex> lock(q.actionsLock);
      _currentActions.clear();
      std::swap(_currentActions, q._actions);  // the buffers trade places: no allocation in steady state
      q.hasActions.store(false, std::memory_order_relaxed);
    }
    // Outside the lock: an action may queue again (it then runs next frame) and other threads
    // must not wait for game code.
    for (auto& item : _currentActions) item.action(item.param);
    _currentActions.clear();
  }

  if (q.hasDelayed.load(std::memory_order_acquire)) {
    const float now = engine::Time::time();
    {
      std::lock_guard<std::mutex> lock(q.delayedLock);
      size_t keep = 0;
      for (size_t i = 0; i < q._delayed.size(); ++i) {
        if (q._delayed[i].time <= now) {
          _currentDelayed.push_back(std::move(q._delayed[i]));
        } else {
          if (keep != i) q._delayed[keep] = std::move(q._delayed[i]);
          ++keep;
        }
      }
      q._delayed.resize(keep);
      q.hasDelayed.store(keep != 0, std::memory_order_relaxed);
    }
    for (auto& item : _currentDelayed) item.action(item.param);
    _currentDelayed.clear();
  }
}

}  // namespace Tanquil
