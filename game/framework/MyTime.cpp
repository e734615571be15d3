/*
 * Runs timers from one list kept in the engine runtime. Begin stamps the times and lists the
 * timer, the manager's Update steps the listed timers, and End or the destructor takes them out.
 * Callbacks run inside the pass and may start or remove timers, so removals then only blank slots,
 * which the outermost pass compacts when it finishes.
 */
#include "game/framework/MyTime.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

RR_REGISTER(MyTimeManager)

void MyTimeManager::Bind(engine::ClassBinder<MyTimeManager>&) {}

namespace {
struct TimerListState {
  std::vector<MyTime*> timers;
  int passing = 0;
  bool holes = false;
};
TimerListState& State() { return engine::Runtime::Current().Get<TimerListState>(); }
// Null without a runtime or a list, so a timer destroyed after the runtime has gone skips removal.
TimerListState* ExistingState() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? rt->Find<TimerListState>() : nullptr;
}
// Removal while a pass runs only blanks the slot, so the pass keeps its place and never steps a
// timer that has gone.
void Blank(TimerListState& s, std::vector<MyTime*>::iterator it) {
  if (s.passing > 0) {
    *it = nullptr;
    s.holes = true;
  } else {
    s.timers.erase(it);
  }
}
}  // namespace

MyTime::MyTime(float duration, bool loop) : m_duration(duration), m_isLoop(loop) {}

MyTime::~MyTime() { MyTimeManager::RemoveEvery(this); }

void MyTime::Begin() {
  m_isStart = true;
  m_startTime = m_curTime = engine::Time::time();
  m_endTime = m_startTime + m_duration;
  MyTimeManager::AddTimer(this);
  ++m_startCount;
  Call(m_onStart);
}

void MyTime::Step() {
  if (!m_isStart) return;
  float dt = engine::Time::deltaTime();
  m_curTime += dt;
  // With duration 2 and 0.5 left, both times move by dt, so the ratio stays 1 - 0.5 / 2 = 0.75.
  if (m_isPause) m_endTime += dt;  // a paused timer keeps its remaining time and its ratio
  if (m_curTime > m_endTime && !m_isLoop) {
    End();
  } else if (m_curTime > m_endTime) {
    Loop();  // not re-armed: repeats every step until the owner calls Reset
  } else {
    Call(m_onUpdate);
  }
}

void MyTime::Pause() {
  m_isPause = true;
  Call(m_onPause);
}

void MyTime::Continue() {
  m_isPause = false;
  Call(m_onContinue);
}

// The list entry stays; Step ignores it until Reset sets the start flag again.
void MyTime::Cancel() {
  m_isStart = false;
  Call(m_onCancel);
}

void MyTime::Reset() {
  m_isStart = true;
  m_isPause = false;
  m_startTime = m_curTime = engine::Time::time();
  m_endTime = m_startTime + m_duration;
}

float MyTime::Ratio() const {
  if (!m_isStart) return 0;
  if (!(m_duration > 0)) return 1;
  return 1 - (m_endTime - m_curTime) / m_duration;
}

void MyTime::End() {
  m_isStart = false;
  ++m_finishCount;
  Call(m_onEnd);
  // Removal follows the callback: if that calls Begin again, the search meets the older entry
  // first and the new one stays listed.
  MyTimeManager::RemoveTimer(this);
}

void MyTime::Loop() { Call(m_onLoop); }

const std::vector<MyTime*>& MyTimeManager::timers() { return State().timers; }

void MyTimeManager::AddTimer(MyTime* timer) {
  if (timer) State().timers.push_back(timer);
}

void MyTimeManager::RemoveTimer(MyTime* timer) {
  TimerListState* s = ExistingState();
  if (!s || !timer) return;
  auto it = std::find(s->timers.begin(), s->timers.end(), timer);
  if (it != s->timers.end()) Blank(*s, it);
}

void MyTimeManager::RemoveEvery(MyTime* timer) {
  TimerListState* s = ExistingState();
  if (!s) return;
  // Begin adds an entry on every call, so all of them must go before the timer's memory does.
  for (auto it = std::find(s->timers.begin(), s->timers.end(), timer); it != s->timers.end();
       it = std::find(it, s->timers.end(), timer)) {
    if (s->passing > 0) {
      Blank(*s, it);
    } else {
      it = s->timers.erase(it);
    }
  }
}

void MyTimeManager::StepAll() {
  TimerListState& s = State();
  const size_t n = s.timers.size();  // timers started during the pass wait for the next frame
  ++s.passing;
  // Indexes rather than iterators, because a callback may append and reallocate the list; it can't
  // shrink below n while passing is above zero.
  for (size_t i = 0; i < n; ++i)
    if (MyTime* t = s.timers[i]) t->Step();
  if (--s.passing == 0 && s.holes) {
    std::erase(s.timers, nullptr);
    s.holes = false;
  }
}

void MyTimeManager::Update() { StepAll(); }
