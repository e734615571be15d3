#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "game/anim/AnimationCurve.h"
#include "game/framework/CallBack.h"
#include "game/framework/ParamActions.h"

// Base of the duration-based tweens: turns elapsed time into a factor 0..1, shapes it with an
// easing method and an optional curve, and hands the shaped value to OnStep. Frame-rate
// independent: the factor follows the clock, not the number of frames. Stepping happens in this
// component's Update, so a tween on an inactive object waits.
class UITweener : public engine::Component {
  RR_COMPONENT(UITweener)
public:
  enum class Method { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };
  enum class Style { Once = 0, Loop = 1, PingPong = 2 };

  Method method = Method::Linear;
  Style style = Style::Once;
  bool useCurve = false;
  AnimationCurve animationCurve = AnimationCurve::Linear01();
  // Real time since start-up (true) or the game's scaled time (false).
  bool ignoreTimeScale = true;
  // Returning true for a shaped value skips that step.
  Tanquil::Delegate<bool(float)> messageProcessed;
  // Takes the place of animationCurve when it has keys.
  AnimationCurve replaceCurve;
  Util::ParamActions onComplete;      // a Once tween reached its end
  Util::ParamActions onLoopComplete;  // a Loop or PingPong tween passed an end
  Util::ParamActions onStop;          // fired by the base OnStop
  float delay = 0;

  float duration() const { return m_duration; }
  void duration(float d);
  // The time factor 0..1 (before easing and curves).
  float tweenFactor() const { return m_tweenFactor; }
  bool playing() const { return m_playing; }
  void playing(bool p);

  void Play(bool forward);
  void Stop();
  // Jumps to `percent` (clamped to 0..1), applies it once and, with `stop`, stops there.
  void SampleAt(float percent, bool stop);

  // The easing curve of `m` at time factor f (no curve, no clamping).
  static float Ease(Method m, float f);

  void Update() override;

protected:
  virtual void OnStep(float /*factor*/) {}
  virtual void OnBegin() {}
  virtual void OnStop() { onStop.Fire(); }

  // The component on `go`, added when missing.
  template <class T>
  static T* GetOrAdd(engine::SceneObject* go) {
    if (!go) return nullptr;
    if (T* t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }

private:
  double Now() const;
  void Advance();
  void Sample();

  double m_startTime = 0;      // play time + delay
  double m_last = 0;           // time of the previous step
  float m_amountPerDelta = 1;  // factor per second, signed by direction
  float m_duration = 1;
  float m_tweenFactor = 0;
  bool m_playing = false;
};
