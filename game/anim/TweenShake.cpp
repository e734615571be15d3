/*
 * Turns an object towards random points around a centre that OnBegin fixes in world space, and
 * back to that centre in OnStop.
 */
#include "game/anim/TweenShake.h"

#include "engine/core/SceneObject.h"
#include "game/anim/Rotation.h"

using engine::Vector3;

void TweenShake::Bind(engine::ClassBinder<TweenShake>& b) {
  b.base<UITweener>().field("distance", &TweenShake::distance).field("intensity", &TweenShake::intensity);
}
RR_REGISTER(TweenShake)

TweenShake* TweenShake::Begin(engine::SceneObject* go, float duration, float distance, float intensity) {
  TweenShake* t = GetOrAdd<TweenShake>(go);
  if (!t) return nullptr;
  t->distance = distance;
  t->intensity = intensity;
  t->duration(duration);
  t->Play(true);
  return t;
}

void TweenShake::OnBegin() {
  m_ray = {transform()->position(), TweenRotationMath::Forward(transform())};
  // The farther the centre, the weaker the shake: one unit sideways at 10 ahead turns the object
  // by about 6 degrees.
  m_orign = m_ray.origin + m_ray.direction * distance;
  m_hasCentre = true;
}

void TweenShake::OnStep(float) {
  // The distribution needs its lower bound not to exceed the upper one, so a negative intensity
  // counts as positive.
  const float k = std::fabs(intensity);
  std::uniform_real_distribution<float> jitter(-k, k);
  const float x = jitter(m_random), y = jitter(m_random), z = jitter(m_random);
  TweenRotationMath::LookAt(transform(), m_orign + Vector3{x, y, z});
}

void TweenShake::OnStop() {
  // Deliberately not the base hook: a shake's stop only settles the object, it fires no onStop.
  if (m_hasCentre) TweenRotationMath::LookAt(transform(), m_orign);
}
