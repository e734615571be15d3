/*
 * Computes the world outline, bounds and point test of the box, circle and polygon colliders, and
 * binds their fields by name. The base class does the shared work and asks the shape through
 * isCircle, WorldCircle, AppendWorldPolygon and ContainsLocal. Shapes given no size, radius or
 * points of their own take the RectTransform's rectangle, if there is one. Colliders are
 * registered with Physics2D while enabled.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {

void Collider2D::Bind(ClassBinder<Collider2D>& b) {
  b.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset);
}
RR_REGISTER(Collider2D)

void BoxCollider2D::Bind(ClassBinder<BoxCollider2D>& b) { b.base<Collider2D>().field("size", &BoxCollider2D::size); }
RR_REGISTER(BoxCollider2D)

void CircleCollider2D::Bind(ClassBinder<CircleCollider2D>& b) {
  b.base<Collider2D>().field("radius", &CircleCollider2D::radius);
}
RR_REGISTER(CircleCollider2D)

void PolygonCollider2D::Bind(ClassBinder<PolygonCollider2D>& b) {
  b.base<Collider2D>().field("points", &PolygonCollider2D::points);
}
RR_REGISTER(PolygonCollider2D)

void Rigidbody2D::Bind(ClassBinder<Rigidbody2D>& b) {
  b.field("isKinematic", &Rigidbody2D::isKinematic).field("simulated", &Rigidbody2D::simulated);
}
RR_REGISTER(Rigidbody2D)

// --- Collider2D --------------------------------------------------------------------------------

void Collider2D::OnEnable() { Physics2D::Get().Register(this); }

void Collider2D::OnDisable() {
  // Find, not Get: a runtime that never had physics must not grow it while tearing down.
  if (Runtime* rt = Runtime::CurrentOrNull())
    if (Physics2D* p = rt->Find<Physics2D>()) p->Unregister(this);
}

// `out` is left untouched when this returns false, so callers read it only after a true result.
bool Collider2D::LocalRect(Rect& out) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  out = rt->rect();
  return true;
}

Vector2 Collider2D::ToWorld(Vector2 local) const { return transform()->TransformPoint(Vector3(local)); }

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!isActiveAndEnabled()) return false;
  // Circles are tested in world space because they stay circles under uneven scale. With radius 10
  // and scale (2, 1) the world radius is 20, so a point 15 above the centre is inside; a local
  // test would put it outside.
  if (isCircle()) {
    Vector2 c;
    float r;
    WorldCircle(c, r);
    return Vector2::Distance(c, worldPoint) <= r;
  }
  // The world outline is an affine image of the local one, so testing the point in local space is
  // exact and needs no temporary outline.
  const Vector3 local = transform()->InverseTransformPoint(Vector3(worldPoint));
  return ContainsLocal({local.x, local.y});
}

Rect Collider2D::bounds() const {
  if (isCircle()) {
    Vector2 c;
    float r;
    WorldCircle(c, r);
    return {c.x - r, c.y - r, 2 * r, 2 * r};
  }
  std::vector<Vector2> pts;
  AppendWorldPolygon(pts);
  if (pts.empty()) return {};
  // Starting from the first point rather than zero keeps the box from stretching to the origin.
  // The points are in world space, so a 2 by 2 box turned by 45 degrees gets bounds about 2.83
  // wide.
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (auto& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// --- BoxCollider2D -----------------------------------------------------------------------------

Rect BoxCollider2D::LocalBox() const {
  Rect r;
  // Both sizes must be zero for the fallback; a size of (0, 5) stays a box without width.
  // Otherwise size (4, 2) with offset (1, 0) gives a corner at (-1, -1).
  if (size.x == 0 && size.y == 0 && LocalRect(r)) return {r.x + offset.x, r.y + offset.y, r.width, r.height};
  return {offset.x - size.x / 2, offset.y - size.y / 2, size.x, size.y};
}

// The corners go round the box, since the outline is read as edges between neighbouring points.
// Each is transformed on its own, which keeps rotation. `out` is appended to, not cleared.
void BoxCollider2D::AppendWorldPolygon(std::vector<Vector2>& out) const {
  const Rect r = LocalBox();
  out.push_back(ToWorld({r.xMin(), r.yMin()}));
  out.push_back(ToWorld({r.xMin(), r.yMax()}));
  out.push_back(ToWorld({r.xMax(), r.yMax()}));
  out.push_back(ToWorld({r.xMax(), r.yMin()}));
}

// LocalBox already includes the offset, so the point goes in unshifted.
bool BoxCollider2D::ContainsLocal(Vector2 local) const { return LocalBox().Contains(local); }

// --- CircleCollider2D --------------------------------------------------------------------------

void CircleCollider2D::WorldCircle(Vector2& center, float& r) const {
  Vector2 c = offset;
  float lr = radius;
  Rect rect;
  // A rectangle of 100 by 40 gives a local radius of 20.
  if (lr <= 0 && LocalRect(rect)) {
    c = rect.center() + offset;
    lr = std::min(rect.width, rect.height) / 2;
  }
  center = ToWorld(c);
  const Vector3 s = transform()->lossyScale();
  // The absolute values keep the radius positive on mirrored objects: 20 at scale (2, -3) becomes
  // 60. A negative radius with no rectangle to fall back on ends as 0.
  r = std::max(0.f, lr) * std::max(std::fabs(s.x), std::fabs(s.y));
}

// --- PolygonCollider2D -------------------------------------------------------------------------

void PolygonCollider2D::AppendWorldPolygon(std::vector<Vector2>& out) const {
  Rect r;
  // This fallback and the one in ContainsLocal must describe the same rectangle, or point tests
  // and the outline would disagree.
  if (points.empty() && LocalRect(r)) {
    out.push_back(ToWorld({r.xMin() + offset.x, r.yMin() + offset.y}));
    out.push_back(ToWorld({r.xMin() + offset.x, r.yMax() + offset.y}));
    out.push_back(ToWorld({r.xMax() + offset.x, r.yMax() + offset.y}));
    out.push_back(ToWorld({r.xMax() + offset.x, r.yMin() + offset.y}));
    return;
  }
  for (const Vector2& p : points) out.push_back(ToWorld(p + offset));
}

bool PolygonCollider2D::ContainsLocal(Vector2 local) const {
  Rect r;
  if (points.empty()) return LocalRect(r) && Rect{r.x + offset.x, r.y + offset.y, r.width, r.height}.Contains(local);
  // Moving the point back by the offset equals moving every outline point forward, without
  // building a shifted list. One or two points contain nothing.
  return geometry2d::PointInPolygon(local - offset, points.data(), points.size());
}

}  // namespace engine
