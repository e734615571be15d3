#pragma once
// The framework's per-frame scheduler: loop handlers called every frame (entries, render
// schedules) or when due (timers), in priority order. Removal is deferred to the end of the pass,
// so the run list never shrinks under the walk and a registration removed and added again in the
// same frame is revived.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "game/framework/CallBack.h"

namespace Tanquil {

// Called with the frame's delta time in seconds (timers always pass 0).
using TQLoopHandler = CallBack<float>;

enum TQScheduleType : int32_t { SCHEDULE = 0, TIMER = 1, RENDER = 2 };

class TQSchedule;

class TQBasicSchedule {
public:
  // Issued-id counter. It lives on the current Runtime, so every fresh Runtime starts from 0.
  static int32_t& Schedule_ID();

  virtual ~TQBasicSchedule() = default;
  TQBasicSchedule(const TQBasicSchedule&) = delete;
  TQBasicSchedule& operator=(const TQBasicSchedule&) = delete;

  int32_t ID() const { return m_id; }
  bool pasued() const { return m_pasued; }
  void pasued(bool p) { m_pasued = p; }
  // A new priority takes effect at the next sort of the run list.
  int32_t priority() const { return m_priority; }
  void priority(int32_t p) { m_priority = p; }
  const TQLoopHandler& loopHandler() const { return m_loopHandler; }
  TQScheduleType type() const { return m_scheduleType; }
  const void* target() const { return m_target; }

  void Destroy();
  virtual void Run(float dlt);

  bool isDirty = false;

protected:
  TQBasicSchedule(TQScheduleType type, const TQLoopHandler& handler, const void* target, int32_t priority, bool pasued);

  TQScheduleType m_scheduleType;
  const void* m_target;
  TQLoopHandler m_loopHandler;
  int32_t m_priority;
  bool m_pasued;
  int32_t m_id;
};

class TQScheduleEntry : public TQBasicSchedule {
public:
  TQScheduleEntry(const TQLoopHandler& handler, const void* target, int32_t priority, bool pasued);
};

class TQScheduleRender : public TQBasicSchedule {
public:
  static int32_t RENDER_PRIORITY;
  TQScheduleRender(const TQLoopHandler& handler, const void* target, bool pasued);
};

class TQScheduleTimer : public TQBasicSchedule {
public:
  // `owner` is the scheduler a finished timer removes itself from (null: TQSchedule::SP()).
  TQScheduleTimer(const TQLoopHandler& handler, const void* target, bool pasued, float interval, float delay,
                  int32_t repeat, int32_t priority, TQSchedule* owner = nullptr);

  void ResetTimer(bool pasued, float interval, float delay, int32_t repeat, int32_t priority);
  void Run(float dlt) override;

  float interval() const { return m_interval; }
  float delay() const { return m_delay; }
  int32_t repeat() const { return m_repeat; }
  float elapsed() const { return m_elapsed; }
  int32_t timerExecuted() const { return m_timerExecuted; }

private:
  float m_interval = 0;
  float m_delay = 0;
  int32_t m_repeat = 0;
  bool m_useDelay = false;
  bool m_forever = false;
  float m_elapsed = 0;
  int32_t m_timerExecuted = 0;
  TQSchedule* m_owner;
};

// Owners of schedules; nothing in the game implements it, it completes the framework's offer.
class ITQSchedule {
public:
  virtual ~ITQSchedule() = default;
  virtual std::vector<TQLoopHandler> GetScheduleList() = 0;
  virtual void RemoveAllSchedule() = 0;
};

class TQSchedule {
public:
  using ScheduleList = std::vector<TQBasicSchedule*>;

  // The scheduler of the current Runtime; created on first use if start-up has not made it.
  static TQSchedule& SP();
  // Start-up: publishes a fresh scheduler on the current Runtime, replacing any earlier one.
  static TQSchedule& Create();
  static TQSchedule* Existing();

  TQSchedule() = default;
  ~TQSchedule();
  TQSchedule(const TQSchedule&) = delete;
  TQSchedule& operator=(const TQSchedule&) = delete;

  void AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval, float delay, int32_t repeat,
                        int32_t priority, bool pasued);
  void AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval, int32_t priority,
                        bool pasued);
  void AddScheduleTimer(const TQLoopHandler& handler, const void* target, float interval, bool pasued = false);
  void AddScheduleEntry(const TQLoopHandler& handler, const void* target, int32_t priority, bool pasued);
  void AddScheduleEntry(const TQLoopHandler& handler, const void* target, bool pasued = false);
  // A bare priority would silently convert to the paused flag: refuse it.
  void AddScheduleEntry(const TQLoopHandler&, const void*, int32_t) = delete;
  void AddScheduleTimer(const TQLoopHandler&, const void*, float, int32_t) = delete;
  void AddScheduleRender(const TQLoopHandler& handler, const void* target, bool pasued = false);

  void PauseShcedule(const TQLoopHandler& handler, const void* target);
  void ResumeShcedule(const TQLoopHandler& handler, const void* target);
  void RemoveSchedule(const TQLoopHandler& handler, const void* target);
  void RemoveAllSchedule(const void* target);
  // The frame pass; handlers must not call it.
  void RunSchedule(float dlt);

  // Read-only views for diagnostics and tests.
  const ScheduleList& RunList() const { return m_lists; }
  const ScheduleList* TargetList(const void* target) const;
  TQBasicSchedule* Find(const TQLoopHandler& handler, const void* target) const;
  int32_t RemoveDirtyCount() const { return m_isRemoveDirty; }

private:
  void addSchedule(const TQLoopHandler& handler, const void* target, float interval, float delay, int32_t repeat,
                   int32_t priority, bool pasued, TQScheduleType type);
  static TQBasicSchedule* findSchedule(const ScheduleList& list, const TQLoopHandler& handler);
  static bool compare(const TQBasicSchedule* a, const TQBasicSchedule* b);
  void Mark(TQBasicSchedule* s);

  // Registrations are owned by the scheduler; every live one is in the run list.
  std::unordered_map<const void*, ScheduleList> m_Alls;
  ScheduleList m_lists;
  ScheduleList m_removeLists;
  bool m_isSort = false;
  int32_t m_isRemoveDirty = 0;
  int32_t m_runLen = 0;
  TQBasicSchedule* m_runSchedule = nullptr;
  ScheduleList* m_runLists = nullptr;
};

}  // namespace Tanquil
