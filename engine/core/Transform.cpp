/*
 * Converts points between an object's own space, its parent's and the world by walking up the
 * chain of owners, and derives a rectangle's size and place from its anchors. Nothing is cached,
 * so a change in an ancestor shows at the next query. Point conversions read the virtual
 * localPosition(), which lets plain and rect transforms mix in one chain.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::parent() const {
  SceneObject* p = m_owner ? m_owner->parent() : nullptr;
  return p ? p->transform() : nullptr;
}

// Scales, then rotates about z, then translates. With scale 2, rotation 90 and position (10, 0),
// the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vector3 Transform::LocalToParent(Vector3 v) const {
  const float rad = m_localEuler.z * Mathf::Deg2Rad;
  const float c = std::cos(rad), s = std::sin(rad);
  const float x = v.x * m_localScale.x, y = v.y * m_localScale.y;
  const Vector3 p = localPosition();
  return {p.x + x * c - y * s, p.y + x * s + y * c, p.z + v.z * m_localScale.z};
}

// Undoes LocalToParent in reverse order: translation first, then rotation, then scale.
Vector3 Transform::ParentToLocal(Vector3 v) const {
  const Vector3 p = localPosition();
  const float dx = v.x - p.x, dy = v.y - p.y;
  const float rad = -m_localEuler.z * Mathf::Deg2Rad;
  const float c = std::cos(rad), s = std::sin(rad);
  const float x = dx * c - dy * s, y = dx * s + dy * c;
  // An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {div(x, m_localScale.x), div(y, m_localScale.y), div(v.z - p.z, m_localScale.z)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = LocalToParent(local);
  for (const Transform* t = parent(); t; t = t->parent()) p = t->LocalToParent(p);
  return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Transform* par = parent();
  // The recursion reaches the root first, so the outermost transform is undone before the inner
  // ones.
  Vector3 inParent = par ? par->InverseTransformPoint(world) : world;
  return ParentToLocal(inParent);
}

void Transform::setPosition(Vector3 world) {
  const Transform* par = parent();
  setLocalPosition(par ? par->InverseTransformPoint(world) : world);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = m_localScale;
  for (const Transform* t = parent(); t; t = t->parent()) s = Vector3::Scale(s, t->m_localScale);
  return s;
}

float Transform::worldRotationZ() const {
  float r = m_localEuler.z;
  for (const Transform* t = parent(); t; t = t->parent()) r += t->m_localEuler.z;
  return r;
}

void Transform::CopyFrom(const Transform& o) {
  m_localPosition = o.localPosition();
  m_localEuler = o.m_localEuler;
  m_localScale = o.m_localScale;
}

// --- RectTransform ---------------------------------------------------------------------------

Rect RectTransform::parentRect() const {
  const Transform* p = parent();
  // The parent's rect() asks for its own parent's in turn, so sizes resolve from the topmost rect
  // downwards.
  if (p && p->isRect()) return static_cast<const RectTransform*>(p)->rect();
  return {0, 0, 0, 0};
}

Rect RectTransform::rect() const {
  const Rect pr = parentRect();
  // The anchor span takes a share of the parent and sizeDelta adds to it: anchors 0 to 1 in a
  // parent 200 wide with sizeDelta -20 give 180.
  const float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
  const float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
  return {-w * pivot.x, -h * pivot.y, w, h};
}

Vector3 RectTransform::localPosition() const {
  const Rect pr = parentRect();
  const Vector2 aMin{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
  const Vector2 aMax{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
  // The pivot picks the reference point between the two anchors; anchoredPosition is measured from
  // there.
  const Vector2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
  return {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, localZ};
}

void RectTransform::setLocalPosition(Vector3 p) {
  const Vector3 cur = localPosition();
  // Only the difference is added, so the anchors stay as they are.
  anchoredPosition += Vector2{p.x - cur.x, p.y - cur.y};
  localZ = p.z;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  const Rect pr = parentRect();
  if (axis == 0) sizeDelta.x = size - (anchorMax.x - anchorMin.x) * pr.width;
  else sizeDelta.y = size - (anchorMax.y - anchorMin.y) * pr.height;
}

void RectTransform::setOffsetMin(Vector2 v) {
  // Moves the lower-left corner and keeps the upper-right one. With pivot 0.5, an offset of 10
  // shrinks the size by 10 and shifts the pivot by 5.
  const Vector2 offset = v - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += Vector2::Scale(offset, Vector2{1 - pivot.x, 1 - pivot.y});
}

void RectTransform::setOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  sizeDelta += offset;
  anchoredPosition += Vector2::Scale(offset, pivot);
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Rect r = rect();
  out[0] = TransformPoint({r.xMin(), r.yMin(), 0});
  out[1] = TransformPoint({r.xMin(), r.yMax(), 0});
  out[2] = TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = TransformPoint({r.xMax(), r.yMin(), 0});
}

void RectTransform::CopyFrom(const Transform& o) {
  m_localEuler = o.localEulerAngles();
  m_localScale = o.localScale();
  // From a plain transform only rotation and scale are taken; this rectangle keeps its own
  // placement.
  if (o.isRect()) {
    const auto& r = static_cast<const RectTransform&>(o);
    anchorMin = r.anchorMin;
    anchorMax = r.anchorMax;
    pivot = r.pivot;
    anchoredPosition = r.anchoredPosition;
    sizeDelta = r.sizeDelta;
    localZ = r.localZ;
  }
}

}  // namespace engine
