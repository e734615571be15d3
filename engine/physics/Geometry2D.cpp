/*
 * Answers overlap and distance questions about points, segments, circles and polygons from the
 * arguments alone. Polygons are closed rings whose last point joins the first, and fewer than
 * three points overlap nothing. The shape tests combine edge checks with PointInPolygon, because
 * edges alone miss a shape lying wholly inside another.
 */
#include "engine/physics/Geometry2D.h"

#include <algorithm>
#include <cmath>

namespace engine::geometry2d {

bool PointInPolygon(Vector2 p, const Vector2* poly, size_t n) {
  if (n < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = poly[i], b = poly[j];
    // Half-open in y so a vertex exactly at p.y is counted once.
    if ((a.y > p.y) != (b.y > p.y)) {
      // The test above rules out equal y values, so the division is never by zero. In a square
      // from (0, 0) to (2, 2), the point (1, 1) has only the edge at x 2 to its right; one flip
      // means inside.
      const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

namespace {
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
// Checks only the bounding box, so `p` must already be known to lie on the line through `a` and
// `b`.
bool OnSegment(Vector2 a, Vector2 b, Vector2 p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}
int Sign(float v) { return (v > 0) - (v < 0); }
}  // namespace

bool SegmentsIntersect(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1) {
  const int d1 = Sign(Cross(b0, b1, a0)), d2 = Sign(Cross(b0, b1, a1));
  const int d3 = Sign(Cross(a0, a1, b0)), d4 = Sign(Cross(a0, a1, b1));
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  // Handles touching ends and segments on one line: (0,0)-(4,0) and (2,0)-(6,0) give four zero
  // signs, and (4,0) lies on the second.
  return (d1 == 0 && OnSegment(b0, b1, a0)) || (d2 == 0 && OnSegment(b0, b1, a1)) ||
         (d3 == 0 && OnSegment(a0, a1, b0)) || (d4 == 0 && OnSegment(a0, a1, b1));
}

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  // A segment of zero length uses t = 0, giving the distance to `a`. For p (5, 3) and the segment
  // (0,0)-(4,0), t is 1.25, clamped to 1, so the end (4, 0) is nearest.
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = std::clamp(t, 0.f, 1.f);
  return Vector2::Distance(p, a + ab * t);
}

bool PolygonsOverlap(const Vector2* a, size_t na, const Vector2* b, size_t nb) {
  if (na < 3 || nb < 3) return false;
  // Either some edges cross, or one outline lies wholly inside the other.
  for (size_t i = 0; i < na; ++i)
    for (size_t j = 0; j < nb; ++j)
      if (SegmentsIntersect(a[i], a[(i + 1) % na], b[j], b[(j + 1) % nb])) return true;
  // With no edges meeting, one point of each outline decides for the whole of it.
  return PointInPolygon(a[0], b, nb) || PointInPolygon(b[0], a, na);
}

bool CirclePolygonOverlap(Vector2 center, float radius, const Vector2* poly, size_t n) {
  if (n < 3) return false;
  // A small circle deep inside the polygon is near no edge, so its centre is tested first.
  if (PointInPolygon(center, poly, n)) return true;
  for (size_t i = 0; i < n; ++i)
    if (DistanceToSegment(center, poly[i], poly[(i + 1) % n]) <= radius) return true;
  return false;
}

}  // namespace engine::geometry2d
