/*
 * Moves an object in a straight line between two points, with UITweener supplying the timing and
 * calling OnStep with the shaped factor.
 */
#include "game/anim/TweenPosition.h"

#include "engine/core/SceneObject.h"

using engine::Vector3;

void TweenPosition::Bind(engine::ClassBinder<TweenPosition>& b) {
  b.base<UITweener>().field("from", &TweenPosition::from).field("to", &TweenPosition::to);
}
RR_REGISTER(TweenPosition)

Vector3 TweenPosition::position() const {
  if (const engine::RectTransform* rt = rectTransform()) return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
  return transform()->localPosition();
}

void TweenPosition::position(Vector3 p) {
  if (engine::RectTransform* rt = rectTransform()) {
    rt->anchoredPosition = {p.x, p.y};
    rt->localZ = p.z;
    return;
  }
  transform()->setLocalPosition(p);
}

TweenPosition* TweenPosition::Begin(engine::SceneObject* go) {
  TweenPosition* t = GetOrAdd<TweenPosition>(go);
  if (!t) return nullptr;
  t->from = t->position();
  // Comes after `from` is read, because Play can already take a step and move the object.
  t->Play(true);
  return t;
}

TweenPosition* TweenPosition::Begin(engine::SceneObject* go, float duration, Vector3 pos) {
  TweenPosition* t = GetOrAdd<TweenPosition>(go);
  if (!t) return nullptr;
  t->from = t->position();
  t->to = pos;
  t->duration(duration);
  t->Play(true);
  return t;
}

// From x = 10 to x = 30, a factor of 0.25 gives 7.5 + 7.5 = 15. A curve that leaves 0..1 makes the
// object overshoot.
void TweenPosition::OnStep(float f) { position(from * (1.f - f) + to * f); }
