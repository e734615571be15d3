/*
 * Carries an object from one placement to another by blending position, scale and rotation
 * separately in each step.
 */
#include "game/anim/TweenTransform.h"

#include "engine/core/SceneObject.h"

using engine::Vector3;
using TweenRotationMath::Quat;

void TweenTransform::Bind(engine::ClassBinder<TweenTransform>& b) {
  b.base<UITweener>().field("from", &TweenTransform::from).field("to", &TweenTransform::to);
}
RR_REGISTER(TweenTransform)

TweenTransform* TweenTransform::Begin(engine::SceneObject* go, float duration, engine::SceneObject* to) {
  return Begin(go, duration, nullptr, to);
}

TweenTransform* TweenTransform::Begin(engine::SceneObject* go, float duration, engine::SceneObject* from,
                                      engine::SceneObject* to) {
  TweenTransform* t = GetOrAdd<TweenTransform>(go);
  if (!t) return nullptr;
  t->from = from;
  t->to = to;
  // The start has to be a snapshot here: OnStep moves this same object, and reading its placement
  // anew would feed each result into the next blend.
  if (!from) {
    engine::Transform* own = t->transform();
    t->tmpPos = own->position();
    t->tmpRot = TweenRotationMath::WorldRotation(own);
    t->tmpScale = own->localScale();
  }
  t->duration(duration);
  t->Play(true);
  return t;
}

void TweenTransform::OnStep(float f) {
  engine::SceneObject* target = to.get();
  // Only the movement is skipped; the base keeps counting time and still reports completion.
  if (!target) return;
  const engine::Transform* end = target->transform();
  Vector3 startPos = tmpPos, startScale = tmpScale;
  Quat startRot = tmpRot;
  // Start and end are read anew in each step, so the motion follows both objects if they move
  // while the tween runs.
  if (engine::SceneObject* src = from.get()) {
    const engine::Transform* s = src->transform();
    startPos = s->position();
    startRot = TweenRotationMath::WorldRotation(s);
    startScale = s->localScale();
  }
  engine::Transform* own = transform();
  own->setPosition(startPos * (1.f - f) + end->position() * f);
  own->setLocalScale(startScale * (1.f - f) + end->localScale() * f);
  TweenRotationMath::SetWorldRotation(own, Quat::Slerp(startRot, TweenRotationMath::WorldRotation(end), f));
}
