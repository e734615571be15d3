/*
 * Blends an object's local scale from its value at Begin to a given one, on UITweener's timing.
 */
#include "game/anim/TweenScale.h"

#include "engine/core/SceneObject.h"

using engine::Vector3;

void TweenScale::Bind(engine::ClassBinder<TweenScale>& b) {
  b.base<UITweener>().field("from", &TweenScale::from).field("to", &TweenScale::to);
}
RR_REGISTER(TweenScale)

Vector3 TweenScale::scale() const { return transform()->localScale(); }
void TweenScale::scale(Vector3 s) { transform()->setLocalScale(s); }

TweenScale* TweenScale::Begin(engine::SceneObject* go, float duration, Vector3 s) {
  // An existing tween is reused, so a second Begin takes over from the current scale.
  TweenScale* t = GetOrAdd<TweenScale>(go);
  if (!t) return nullptr;
  t->from = t->scale();
  t->to = s;
  t->duration(duration);
  t->Play(true);
  return t;
}

void TweenScale::OnStep(float f) { scale(from * (1.f - f) + to * f); }
