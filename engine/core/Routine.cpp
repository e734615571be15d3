#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
const Clock& C() { return Runtime::Current().clock(); }
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitKind::ScaledTime, C().time + seconds, 0, C().frameCount};
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitKind::RealTime, C().realtimeSinceStartup + seconds, 0, C().frameCount};
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitKind::EndOfFrame, 0, 0, C().frameCount};
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitKind::NextFrame, 0, 0, C().frameCount};
}
void Routine::promise_type::ChildAwaiter::await_suspend(Routine::Handle h) const noexcept {
  h.promise().wait = {WaitKind::Child, 0, child, C().frameCount};
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  uint64_t started = owner ? Runtime::Current().routines().Start(owner, std::move(child)) : 0;
  if (started && !Runtime::Current().routines().IsRunning(started)) started = 0;
  return ChildAwaiter{started};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : m_live)
    if (e.handle) e.handle.destroy();
  for (auto& e : m_incoming)
    if (e.handle) e.handle.destroy();
}

uint64_t RoutineScheduler::Start(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return 0;
  Entry e{h, Ref<Component>(owner), m_nextId++};
  h.promise().owner = owner;
  h.promise().id = e.id;
  // The body runs at once up to its first wait, as the engine's routines do.
  Step(e);
  if (!e.handle) return e.id;
  (m_running ? m_incoming : m_live).push_back(e);
  return e.id;
}

void RoutineScheduler::Kill(Entry& e) {
  if (!e.handle) return;
  // A routine can not be freed while its own body (or a routine it is waiting inside) runs; it is
  // freed when control comes back to Step.
  if (std::find(m_executing.begin(), m_executing.end(), e.id) != m_executing.end()) {
    m_stopRequested.push_back(e.id);
    return;
  }
  e.handle.destroy();
  e.handle = {};
}

void RoutineScheduler::Stop(uint64_t id) {
  if (std::find(m_executing.begin(), m_executing.end(), id) != m_executing.end()) {
    m_stopRequested.push_back(id);
    return;
  }
  for (auto* list : {&m_live, &m_incoming})
    for (auto& e : *list)
      if (e.id == id) Kill(e);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto* list : {&m_live, &m_incoming})
    for (auto& e : *list)
      if (e.handle && e.handle.promise().owner == owner) Kill(e);
  // A routine of this owner being resumed right now may not be in a list yet (its first run
  // inside Start); Step sees the request when control returns.
  if (!m_executing.empty()) m_stopOwner.push_back(owner);
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  for (auto* list : {&m_live, &m_incoming})
    for (auto& e : *list)
      if (e.id == id && e.handle) return true;
  return std::find(m_executing.begin(), m_executing.end(), id) != m_executing.end();
}

void RoutineScheduler::Step(Entry& e) {
  m_executing.push_back(e.id);
  const Component* owner = e.handle.promise().owner;
  const size_t ownerStopsBefore = m_stopOwner.size();
  e.handle.resume();
  m_executing.pop_back();
  bool stop = e.handle.done();
  if (auto it = std::find(m_stopRequested.begin(), m_stopRequested.end(), e.id); it != m_stopRequested.end()) {
    m_stopRequested.erase(it);
    stop = true;
  }
  for (size_t i = ownerStopsBefore; i < m_stopOwner.size(); ++i)
    if (m_stopOwner[i] == owner) stop = true;
  if (m_executing.empty()) m_stopOwner.clear();
  if (stop) {
    e.handle.destroy();
    e.handle = {};
  }
}

bool RoutineScheduler::Ready(const Entry& e, bool endOfFrame, double scaledNow, double realNow, int64_t frame) const {
  const WaitState& w = e.handle.promise().wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  if (w.frame >= frame && w.kind != WaitKind::Child) return false;
  switch (w.kind) {
    case WaitKind::NextFrame: return true;
    // A microsecond of slack: the clock sums frame steps, and 60 steps of 1/60 s must count as 1 s.
    case WaitKind::ScaledTime: return scaledNow + 1e-6 >= w.until;
    case WaitKind::RealTime: return realNow + 1e-6 >= w.until;
    case WaitKind::Child: return !IsRunning(w.child);
    default: return false;
  }
}

void RoutineScheduler::RunTimed(double scaledNow, double realNow) { RunPass(false, scaledNow, realNow); }

void RoutineScheduler::RunEndOfFrame() { RunPass(true, 0, 0); }

void RoutineScheduler::RunPass(bool endOfFrame, double scaledNow, double realNow) {
  // Routines started during the pass wait in m_incoming, so m_live neither grows nor moves while
  // it is walked; stopped ones keep their slot (null handle) until the sweep.
  m_running = true;
  const int64_t frame = C().frameCount;
  for (size_t i = 0; i < m_live.size(); ++i) {
    Entry& e = m_live[i];
    if (!e.handle) continue;
    if (!e.owner) {
      Kill(e);
      continue;
    }
    if (Ready(e, endOfFrame, scaledNow, realNow, frame)) Step(e);
  }
  m_running = false;
  Sweep();
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (auto* list : {&m_live, &m_incoming})
    for (auto& e : *list)
      if (e.handle) ++n;
  return n;
}

void RoutineScheduler::Sweep() {
  std::erase_if(m_live, [](const Entry& e) { return !e.handle; });
  for (auto& e : m_incoming)
    if (e.handle) m_live.push_back(e);
  m_incoming.clear();
}

}  // namespace engine
