#pragma once
// A stopwatch-style timer in scaled game time, stepped every frame by MyTimeManager.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/framework/CallBack.h"

class MyTime {
public:
  MyTime(float duration, bool loop);
  // A timer leaves the manager's list when it is destroyed, so the list never holds a freed one.
  ~MyTime();
  MyTime(const MyTime&) = delete;
  MyTime& operator=(const MyTime&) = delete;

  float StartTime() const { return m_startTime; }
  float Duration() const { return m_duration; }
  float EndTime() const { return m_endTime; }
  float CurTime() const { return m_curTime; }
  int StartCount() const { return m_startCount; }
  int FinishCount() const { return m_finishCount; }
  bool IsStart() const { return m_isStart; }
  bool IsPause() const { return m_isPause; }
  bool IsLoop() const { return m_isLoop; }

  const CallBack<>& OnStart() const { return m_onStart; }
  void OnStart(const CallBack<>& cb) { m_onStart = cb; }
  const CallBack<>& OnUpdate() const { return m_onUpdate; }
  void OnUpdate(const CallBack<>& cb) { m_onUpdate = cb; }
  const CallBack<>& OnEnd() const { return m_onEnd; }
  void OnEnd(const CallBack<>& cb) { m_onEnd = cb; }
  const CallBack<>& OnLoop() const { return m_onLoop; }
  void OnLoop(const CallBack<>& cb) { m_onLoop = cb; }
  const CallBack<>& OnPause() const { return m_onPause; }
  void OnPause(const CallBack<>& cb) { m_onPause = cb; }
  const CallBack<>& OnContinue() const { return m_onContinue; }
  void OnContinue(const CallBack<>& cb) { m_onContinue = cb; }
  const CallBack<>& OnCancel() const { return m_onCancel; }
  void OnCancel(const CallBack<>& cb) { m_onCancel = cb; }

  void Begin();
  void Step();
  void Pause();
  void Continue();
  void Cancel();
  void Reset();
  // Progress 0..1 while running, 0 otherwise (1 for a zero-length timer that is running).
  float Ratio() const;

private:
  void End();
  void Loop();
  static void Call(const CallBack<>& cb) {
    CallBack<> copy = cb;  // NOLINT(performance-unnecessary-copy-initialization): the callback may replace itself
    copy();
  }

  float m_startTime = 0;
  float m_duration = 0;
  float m_endTime = 0;
  float m_curTime = 0;
  int m_startCount = 0;
  int m_finishCount = 0;
  bool m_isStart = false;
  bool m_isPause = false;
  bool m_isLoop = false;
  CallBack<> m_onStart, m_onUpdate, m_onEnd, m_onLoop, m_onPause, m_onContinue, m_onCancel;
};

class MyTimeManager : public engine::Component {
  RR_COMPONENT(MyTimeManager)

public:
  // The running timers of the current Runtime, in the order they were started. Entries removed
  // during a pass read as null until the pass ends.
  static const std::vector<MyTime*>& timers();
  static void AddTimer(MyTime* timer);
  static void RemoveTimer(MyTime* timer);
  // Steps every timer that was in the list when the pass began, once, in list order.
  static void StepAll();

  void Update() override;

private:
  friend class MyTime;
  static void RemoveEvery(MyTime* timer);
};
