/*
 * Calls loop handlers once per frame pass in ascending priority order, with timers firing when
 * their time is due. Every schedule is in two lists, its target's for lookup and the run list for
 * the walk, and it is the run list that the destructor frees. Adding reuses a schedule with the
 * same handler and target if there is one. Removing marks and queues it, and RunSchedule deletes
 * queued ones once its walk is over; a timer that has used up its repeats takes the same route.
 */
#include "game/framework/TQSchedule.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Tanquil {

namespace {
struct ScheduleIdCounter {
  int32_t value = 0;
};
}  // namespace

int32_t& TQBasicSchedule::Schedule_ID() { return engine::Runtime::Current().Get<ScheduleIdCounter>().value; }

TQBasicSchedule::TQBasicSchedule(TQScheduleType type, const TQLoopHandler& handler, const void* target,
                                 int32_t priority, bool pasued)
    : m_scheduleType(type),
      m_target(target),
      m_loopHandler(handler),
      m_priority(priority),
      m_pasued(pasued),
      m_id(++Schedule_ID()) {}

void TQBasicSchedule::Destroy() {
  m_target = nullptr;
  m_loopHandler = nullptr;
}

void TQBasicSchedule::Run(float dlt) { m_loopHandler(dlt); }

TQScheduleEntry::TQScheduleEntry(const TQLoopHandler& handler, const void* target, int32_t priority, bool pasued)
    : TQBasicSchedule(SCHEDULE, handler, target, priority, pasued) {}

// Read when a render schedule is built, so a later change leaves existing ones alone. At 5000 they
// run after entries and timers on the default priorities 500 and 1000.
int32_t TQScheduleRender::RENDER_PRIORITY = 5000;

TQScheduleRender::TQScheduleRender(const TQLoopHandler& handler, const void* target, bool pasued)
    : TQBasicSchedule(RENDER, handler, target, RENDER_PRIORITY, pasued) {}

TQScheduleTimer::TQScheduleTimer(const TQLoopHandler& handler, const void* target, bool pasued, float interval,
                                 float delay, int32_t repeat, int32_t priority, TQSchedule* owner)
    : TQBasicSchedule(TIMER, handler, target, priority, pasued), m_owner(owner) {
  ResetTimer(pasued, interval, delay, repeat, priority);
}

// Restarts the timer from zero, dropping the elapsed time and the firings so far. A delay of 0 or
// less means none, and a repeat of 0 or less means no limit. The run list is not re-sorted here;
// addSchedule asks for that when the priority changes.
void TQScheduleTimer::ResetTimer(bool pasued, float interval, float delay, int32_t repeat, int32_t priority) {
  m_priority = priority;
  m_interval = interval;
  m_delay = delay;
  m_pasued = pasued;
  m_repeat = repeat;
  m_useDelay = m_delay > 0;
  m_forever = m_repeat <= 0;
  m_elapsed = 0;
  m_timerExecuted = 0;
}

// Fires at most once per call, however large dlt is. With interval 1, delay 2, repeat 3 and frames
// of 0.5, it fires at 2, 3 and 4 seconds and is then removed: the delayed firing counts as one of
// the three.
void TQScheduleTimer::Run(float dlt) {
  m_elapsed += dlt;
  if (m_useDelay) {
    if (m_elapsed >= m_delay) {
      ++m_timerExecuted;
      m_useDelay = false;
      // The first interval counts from the delayed firing, as every later one counts from the
      // firing before it.
      m_elapsed = 0;
      // State is settled before the call, so a ResetTimer made by the handler is not overwritten.
      m_loopHandler(0);
    }
  } else if (m_elapsed >= m_interval) {
    m_elapsed = 0;  // overshoot is not carried over
    if (!m_forever) ++m_timerExecuted;
    m_loopHandler(0);
  }
  // Read after the call: the handler may have re-armed this timer through the scheduler.
  if (!m_forever && m_timerExecuted >= m_repeat) {
    TQSchedule& owner = m_owner ? *m_owner : TQSchedule::SP();
    // This only marks the timer, so the object survives the rest of the walk; if the handler has
    // already removed it, nothing more happens.
    owner.RemoveSchedule(m_loopHandler, m_target);
  }
}

TQSchedule& TQSchedule::SP() { return engine::Runtime::Current().Get<TQSchedule>(); }

TQSchedule& TQSchedule::Create() { return engine::Runtime::Current().Put(std::make_unique<TQSchedule>()); }

TQSchedule* TQSchedule::Existing() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? rt->Find<TQSchedule>() : nullptr;
}

TQSchedule::~TQSchedule() {
  // Marked schedules are still in the run list too, so this frees them as well; the lists in
  // m_Alls hold the same pointers.
  for (TQBasicSchedule* s : m_lists) delete s;
}

void TQSchedule::AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval, float delay,
                                  int32_t repeat, int32_t priority, bool pasued) {
  addSchedule(handler, target, interval, delay, repeat, priority, pasued, TIMER);
}
void TQSchedule::AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval, int32_t priority,
                                  bool pasued) {
  addSchedule(handler, target, interval, 0, -1, priority, pasued, TIMER);
}
void TQSchedule::AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval, bool pasued) {
  addSchedule(handler, target, interval, 0, -1, 1000, pasued, TIMER);
}
void TQSchedule::AddScheduleEntry(const TQLoopHandler& handler, const void* target, int32_t priority, bool pasued) {
  addSchedule(handler, target, 0, 0, -1, priority, pasued, SCHEDULE);
}
void TQSchedule::AddScheduleEntry(const TQLoopHandler& handler, const void* target, bool pasued) {
  addSchedule(handler, target, 0, 0, -1, 500, pasued, SCHEDULE);
}
void TQSchedule::AddScheduleRender(const TQLoopHandler& handler, const void* target, bool pasued) {
  // The priority 0 is not used: TQScheduleRender takes RENDER_PRIORITY instead.
  addSchedule(handler, target, 0, 0, -1, 0, pasued, RENDER);
}

void TQSchedule::addSchedule(const TQLoopHandler& handler, const void* target, float interval, float delay,
                             int32_t repeat, int32_t priority, bool pasued, TQScheduleType type) {
  auto it = m_Alls.find(target);
  if (it != m_Alls.end()) {
    // The type plays no part in the match, so one handler and target pair has a single schedule
    // whatever its kind.
    if (TQBasicSchedule* s = findSchedule(it->second, handler)) {
      if (s->isDirty) {
        s->isDirty = false;
        // Left in the queue, the revived schedule would be deleted at the end of the pass.
        auto r = std::find(m_removeLists.begin(), m_removeLists.end(), s);
        if (r != m_removeLists.end()) m_removeLists.erase(r);
        --m_isRemoveDirty;
      }
      auto* timer = dynamic_cast<TQScheduleTimer*>(s);
      if (type == TIMER && timer) {
        if (priority != timer->priority()) m_isSort = true;
        timer->ResetTimer(pasued, interval, delay, repeat, priority);
      } else if (type == SCHEDULE || type == RENDER || type == TIMER) {
        // A timer asked for over an entry or render schedule cannot be reset as one: it keeps
        // its kind and only takes the paused flag, like a repeated entry request.
        s->pasued(pasued);
      }
      return;
    }
  }
  TQBasicSchedule* s = nullptr;
  switch (type) {
    case SCHEDULE: s = new TQScheduleEntry(handler, target, priority, pasued); break;
    case TIMER: s = new TQScheduleTimer(handler, target, pasued, interval, delay, repeat, priority, this); break;
    case RENDER: s = new TQScheduleRender(handler, target, pasued); break;
    default: return;
  }
  if (it == m_Alls.end()) it = m_Alls.emplace(target, ScheduleList{}).first;
  it->second.push_back(s);
  m_lists.push_back(s);
  m_isSort = true;
}

// A paused timer is not run at all, so its elapsed time stands still until it resumes.
void TQSchedule::PauseShcedule(const TQLoopHandler& handler, const void* target) {
  if (TQBasicSchedule* s = Find(handler, target); s && !s->isDirty) s->pasued(true);
}

void TQSchedule::ResumeShcedule(const TQLoopHandler& handler, const void* target) {
  if (TQBasicSchedule* s = Find(handler, target); s && !s->isDirty) s->pasued(false);
}

void TQSchedule::RemoveSchedule(const TQLoopHandler& handler, const void* target) {
  // The isDirty check keeps a schedule from being queued twice, which would delete it twice.
  if (TQBasicSchedule* s = Find(handler, target); s && !s->isDirty) Mark(s);
}

void TQSchedule::RemoveAllSchedule(const void* target) {
  auto it = m_Alls.find(target);
  if (it == m_Alls.end()) return;
  ScheduleList& list = it->second;
  for (size_t i = list.size(); i-- > 0;)
    if (!list[i]->isDirty) Mark(list[i]);
}

void TQSchedule::RunSchedule(float dlt) {
  if (m_isSort) {
    m_isSort = false;
    std::sort(m_lists.begin(), m_lists.end(), compare);
  }
  // Walk from the end of a high-to-low list: ascending priority. Additions land beyond the start
  // index (first run next frame); removals only mark, so indices stay valid.
  for (m_runLen = static_cast<int32_t>(m_lists.size()) - 1; m_runLen >= 0; --m_runLen) {
    // Fetched by index on each step, because a handler that adds a schedule can grow the vector
    // and move its storage.
    m_runSchedule = m_lists[static_cast<size_t>(m_runLen)];
    if (!m_runSchedule->pasued() && !m_runSchedule->isDirty) m_runSchedule->Run(dlt);
  }
  if (m_isRemoveDirty >= 1) {
    for (size_t i = m_removeLists.size(); i-- > 0;) {
      TQBasicSchedule* s = m_removeLists[i];
      m_runSchedule = s;
      auto it = m_Alls.find(s->target());
      if (it == m_Alls.end()) continue;
      m_runLists = &it->second;
      auto own = std::find(m_runLists->begin(), m_runLists->end(), s);
      if (own != m_runLists->end()) m_runLists->erase(own);
      auto run = std::find(m_lists.begin(), m_lists.end(), s);
      // Erasing keeps the order of the rest, so a removal needs no new sort.
      if (run != m_lists.end()) m_lists.erase(run);
      if (m_runLists->empty()) m_Alls.erase(it);
      s->Destroy();
      delete s;
    }
    m_removeLists.clear();
    m_isRemoveDirty = 0;
    m_runSchedule = nullptr;
    m_runLists = nullptr;
  }
}

const TQSchedule::ScheduleList* TQSchedule::TargetList(const void* target) const {
  auto it = m_Alls.find(target);
  return it == m_Alls.end() ? nullptr : &it->second;
}

TQBasicSchedule* TQSchedule::Find(const TQLoopHandler& handler, const void* target) const {
  auto it = m_Alls.find(target);
  return it == m_Alls.end() ? nullptr : findSchedule(it->second, handler);
}

TQBasicSchedule* TQSchedule::findSchedule(const ScheduleList& list, const TQLoopHandler& handler) {
  // Marked schedules match as well, which is what lets addSchedule revive them; the pause, resume
  // and remove calls check isDirty themselves.
  for (size_t i = list.size(); i-- > 0;)
    if (list[i]->loopHandler() == handler) return list[i];
  return nullptr;
}

// Higher priority numbers first, so the backward walk runs them last. Equal priorities fall back
// to issue order (later ids first), which makes the frame order reproducible from run to run.
bool TQSchedule::compare(const TQBasicSchedule* a, const TQBasicSchedule* b) {
  if (a->priority() != b->priority()) return a->priority() > b->priority();
  // Of two schedules with priority 500 and ids 3 and 7, id 7 is listed first and id 3 runs first.
  return a->ID() > b->ID();
}

void TQSchedule::Mark(TQBasicSchedule* s) {
  m_removeLists.push_back(s);
  s->isDirty = true;
  ++m_isRemoveDirty;
}

}  // namespace Tanquil
