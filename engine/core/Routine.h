#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, ScaledTime, RealTime, EndOfFrame, Child };

// What a suspended routine waits for. Awaitables fill it in; the scheduler reads it.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;
  uint64_t child = 0;
  int64_t frame = 0;  // frame in which the routine suspended; timed waits resume in a later one
};

// A coroutine owned by a component (see Component::StartCoroutine). Write it as a function
// returning Routine that co_awaits WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame,
// NextFrame, or another Routine (which then runs on the same owner and is waited for).
class Routine {
public:
  struct promise_type {
    WaitState wait;
    Component* owner = nullptr;
    uint64_t id = 0;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    template <class A>
    A&& await_transform(A&& a) {
      return std::forward<A>(a);
    }
    struct ChildAwaiter;
    ChildAwaiter await_transform(Routine&& child);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : m_handle(h) {}
  Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (m_handle) m_handle.destroy();
      m_handle = std::exchange(o.m_handle, {});
    }
    return *this;
  }
  ~Routine() {
    if (m_handle) m_handle.destroy();
  }
  Handle release() { return std::exchange(m_handle, {}); }
  explicit operator bool() const { return static_cast<bool>(m_handle); }

private:
  Handle m_handle;
};

struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct Routine::promise_type::ChildAwaiter {
  uint64_t child;
  bool await_ready() const noexcept { return child == 0; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Runs every live routine of the runtime at the frame steps that its wait asks for.
class RoutineScheduler {
public:
  ~RoutineScheduler();
  uint64_t Start(Component* owner, Routine r);
  void Stop(uint64_t id);
  void StopAll(const Component* owner);
  bool IsRunning(uint64_t id) const;
  // Resumes routines waiting on time or for the next frame (frame step 4).
  void RunTimed(double scaledNow, double realNow);
  // Resumes routines waiting for the end of the frame (frame step 8).
  void RunEndOfFrame();
  // Routines still alive (stopped ones may wait in the list until the next sweep).
  size_t count() const;

private:
  struct Entry {
    Routine::Handle handle;
    Ref<Component> owner;
    uint64_t id;
  };
  // Resumes a routine once; afterwards its handle is null when it finished or was stopped.
  void Step(Entry& e);
  bool Ready(const Entry& e, bool endOfFrame, double scaledNow, double realNow, int64_t frame) const;
  void RunPass(bool endOfFrame, double scaledNow, double realNow);
  void Sweep();
  void Kill(Entry& e);
  std::vector<uint64_t> m_executing;  // ids being resumed right now (innermost last)
  std::vector<uint64_t> m_stopRequested;
  std::vector<const Component*> m_stopOwner;
  std::vector<Entry> m_live;
  std::vector<Entry> m_incoming;  // started while a pass runs; joined after it
  uint64_t m_nextId = 1;
  bool m_running = false;
};

}  // namespace engine
