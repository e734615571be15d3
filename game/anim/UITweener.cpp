#include "game/anim/UITweener.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

using engine::Mathf::Approximately;

void UITweener::Bind(engine::ClassBinder<UITweener>& b) {
  b.field("method", &UITweener::method)
      .field("style", &UITweener::style)
      .field("useCurve", &UITweener::useCurve)
      .field("animationCurve", &UITweener::animationCurve)
      .field("ignoreTimeScale", &UITweener::ignoreTimeScale)
      .field("replaceCurve", &UITweener::replaceCurve)
      .field("duration", &UITweener::m_duration)
      .field("delay", &UITweener::delay);
}
RR_REGISTER(UITweener)

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

float Bounce(float x) {
  // The first arc's constant differs from the other three (7.5685 against 7.5625), which puts a
  // tiny step at x = 0.363636; the shipped motion has it, so it stays.
  if (x < 0.363636f) return 7.5685f * x * x;
  if (x < 0.727272f) {
    x -= 0.545454f;
    return 7.5625f * x * x + 0.75f;
  }
  if (x < 0.90909f) {
    x -= 0.818181f;
    return 7.5625f * x * x + 0.9375f;
  }
  x -= 0.9545454f;
  return 7.5625f * x * x + 0.984375f;
}

}  // namespace

float UITweener::Ease(Method m, float f) {
  switch (m) {
    case Method::Linear: return f;
    case Method::EaseIn: return 1.f - std::sin((1.f - f) * kHalfPi);
    case Method::EaseOut: return std::sin(f * kHalfPi);
    case Method::EaseInOut: return f - std::sin(f * kTwoPi) / kTwoPi;
    case Method::BounceIn: return Bounce(f);
    case Method::BounceOut: return 1.f - Bounce(1.f - f);
  }
  return f;
}

void UITweener::duration(float d) {
  if (Approximately(d, m_duration)) return;
  m_duration = d > 0 ? d : 1.f;
  // Keep the direction: changing the length of a backward play must not turn it round.
  m_amountPerDelta = (m_amountPerDelta < 0 ? -1.f : 1.f) / m_duration;
}

void UITweener::playing(bool p) {
  if (p == m_playing) return;
  if (p) Play(true);
  else Stop();
}

double UITweener::Now() const {
  const engine::Clock& c = engine::Runtime::Current().clock();
  return ignoreTimeScale ? c.realtimeSinceStartup : c.time;
}

void UITweener::Play(bool forward) {
  if (!enabled()) setEnabled(true);
  m_playing = true;
  m_startTime = m_last = Now() + delay;
  // A template may have written the duration directly; a non-positive one counts as a second.
  if (!(m_duration > 0)) m_duration = 1.f;
  const float amount = 1.f / m_duration;
  m_amountPerDelta = forward ? amount : -amount;
  m_tweenFactor = m_amountPerDelta < 0 ? 1.f : 0.f;
  OnBegin();
  Advance();
}

void UITweener::Stop() {
  setEnabled(false);
  m_playing = false;
  OnStop();
}

void UITweener::SampleAt(float percent, bool stop) {
  m_tweenFactor = engine::Mathf::Clamp01(percent);
  Sample();
  if (stop) Stop();
}

void UITweener::Update() {
  if (m_playing) Advance();
}

void UITweener::Advance() {
  const double now = Now();
  if (now <= m_startTime) return;
  m_tweenFactor += static_cast<float>(now - m_last) * m_amountPerDelta;
  m_last = now;

  switch (style) {
    case Style::Once:
      if (m_tweenFactor > 1.f || m_tweenFactor < 0.f) {
        m_tweenFactor = engine::Mathf::Clamp01(m_tweenFactor);
        // The end value is applied before anyone hears of the end: a completion handler that
        // starts another motion of the same property must not be overwritten by this step.
        Sample();
        Stop();
        onComplete.Fire();
        return;
      }
      break;
    case Style::Loop:
      // Wrapping at both ends lets a loop played backwards run on instead of sinking below 0.
      if (m_tweenFactor > 1.f || m_tweenFactor < 0.f) {
        m_tweenFactor -= std::floor(m_tweenFactor);
        onLoopComplete.Fire();
      }
      break;
    case Style::PingPong:
      if (m_tweenFactor > 1.f || m_tweenFactor < 0.f) {
        // Fold into 0..1; a step long enough to pass both ends keeps its direction.
        const float ends = std::floor(m_tweenFactor);
        float r = std::fmod(m_tweenFactor, 2.f);
        if (r < 0) r += 2.f;
        m_tweenFactor = 1.f - std::fabs(r - 1.f);
        if (static_cast<long long>(std::fabs(ends)) % 2 == 1) m_amountPerDelta = -m_amountPerDelta;
        onLoopComplete.Fire();
      }
      break;
  }
  Sample();
}

void UITweener::Sample() {
  float v = Ease(method, m_tweenFactor);
  if (useCurve) {
    if (!replaceCurve.empty()) v = replaceCurve.Evaluate(v);
    else if (!animationCurve.empty()) v = animationCurve.Evaluate(v);
  }
  if (messageProcessed && messageProcessed(v)) return;
  OnStep(v);
}
