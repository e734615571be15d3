#pragma once
// Delayed calls in real time (seconds since the application started; the count goes on while the
// game is paused or in the background). The list belongs to the current Runtime and outlives
// screens — the level base clears it when a level closes. One SetTimeout component in the scene
// pumps it every frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/framework/CallBack.h"

class SetTimeout : public engine::Component {
  RR_COMPONENT(SetTimeout)

public:
  struct CallbackInfo {
    CallBack<> call;     // an entry whose callback is empty is dropped by the pump
    float dely = 0;      // kept for repeating entries and resetTime
    double endTime = 0;  // due time, real seconds since start-up
    bool once = true;
  };

  // The component that pumps the list (set when it first starts); null before that.
  static SetTimeout* inst();
  static std::vector<CallbackInfo>& mCallbackList();

  // Appends {handler, delay, now + delay, once} unless an equal callback is already pending (the
  // pending one is then left exactly as it is). A repeating entry with a delay of 0 or less fires
  // once per frame.
  static void add(float delay, const CallBack<>& handler, bool once);
  // Removes the last pending entry with an equal callback.
  static bool remove(const CallBack<>& handler);
  static void RemoveAll();
  static bool contains(const CallBack<>& handler);
  // Every pending entry with an equal callback becomes due `dely` seconds from now.
  static void resetTime(const CallBack<>& handler);

  // Calls `handler` once after `delay` seconds of scaled game time, from a routine of this
  // component; it is not in the list, so remove/contains/resetTime/RemoveAll do not see it (and
  // it ends silently if this component is deactivated or destroyed).
  void add2(float delay, const CallBack<>& handler);

  static double Now();

  void Start() override;
  void Update() override;
};
