#include "game/anim/TweenRotation.h"

#include "engine/core/SceneObject.h"

using engine::Vector3;

void TweenRotation::Bind(engine::ClassBinder<TweenRotation>& b) {
  b.base<UITweener>().field("from", &TweenRotation::from).field("to", &TweenRotation::to);
}
RR_REGISTER(TweenRotation)

Vector3 TweenRotation::rotation() const { return transform()->localEulerAngles(); }
void TweenRotation::rotation(Vector3 e) { transform()->setLocalEulerAngles(e); }

TweenRotation* TweenRotation::Begin(engine::SceneObject* go, float duration, Vector3 eulerAngles) {
  TweenRotation* t = GetOrAdd<TweenRotation>(go);
  if (!t) return nullptr;
  // The stored angles, not a normalised reading of them: an object at -30 degrees turning to 0
  // takes the short way.
  t->from = t->rotation();
  t->to = eulerAngles;
  t->duration(duration);
  t->Play(true);
  return t;
}

void TweenRotation::OnStep(float f) { rotation(from * (1.f - f) + to * f); }
