/*
 * Scrolls a raw image's texture by writing the position of its uv rectangle in each step.
 */
#include "game/anim/TweenUV.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

using engine::Vector2;

void TweenUV::Bind(engine::ClassBinder<TweenUV>& b) {
  b.base<UITweener>()
      .field("matUV", &TweenUV::matUV)
      .field("texName", &TweenUV::texName)
      .field("from", &TweenUV::from)
      .field("to", &TweenUV::to);
}
RR_REGISTER(TweenUV)

void TweenUV::Awake() {
  // A drawable set beforehand is kept; otherwise the raw image on the same object is used.
  if (!matUV) matUV = GetComponent<engine::RawImage>();
}

engine::RawImage* TweenUV::Target() const {
  // A raw image has one texture; any other name has nothing to move.
  if (!texName.empty() && texName != "_MainTex") return nullptr;
  return matUV.get();
}

Vector2 TweenUV::offset() const {
  const engine::RawImage* img = Target();
  return img ? Vector2{img->uvRect.x, img->uvRect.y} : Vector2{};
}

TweenUV* TweenUV::Begin(engine::SceneObject* go, float duration, Vector2 to) {
  TweenUV* t = GetOrAdd<TweenUV>(go);
  if (!t) return nullptr;
  // Starting from the present offset lets a new scroll continue where the last one stood.
  t->from = t->offset();
  t->to = to;
  t->duration(duration);
  t->Play(true);
  return t;
}

void TweenUV::OnStep(float f) {
  engine::RawImage* img = Target();
  if (!img) return;
  const Vector2 v = from * (1.f - f) + to * f;
  // Only the position is written; the rectangle's width and height, and with them the tiling, stay
  // as they are.
  img->uvRect.x = v.x;
  img->uvRect.y = v.y;
}
