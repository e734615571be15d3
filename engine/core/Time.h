#pragma once
#include <cstdint>

namespace engine {

// The world's clock. Real time advances by what the backend measured (or by the fixed step of the
// headless backend); game time advances by real time × timeScale. Frame deltas are capped so a
// long stall (a debugger, a suspended window) does not turn into one giant step of game time;
// real time since start-up is never capped.
struct Clock {
  double realtimeSinceStartup = 0;
  double time = 0;
  double unscaledTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float maximumDeltaTime = 1.f / 3.f;
  int64_t frameCount = 0;

  void Advance(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    realtimeSinceStartup += realDelta;
    float step = static_cast<float>(realDelta);
    if (step > maximumDeltaTime) step = maximumDeltaTime;
    unscaledDeltaTime = step;
    unscaledTime += step;
    deltaTime = step * timeScale;
    time += deltaTime;
  }
};

// Static view of the current runtime's clock, spelled as the game's code expects.
struct Time {
  static float time();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeScale();
  static void setTimeScale(float s);
  static int64_t frameCount();
};

}  // namespace engine
