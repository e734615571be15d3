#pragma once
#include <cstddef>

#include "engine/core/Math.h"

namespace engine::geometry2d {

// Even-odd rule, so concave outlines (and self-overlapping ones, as the engine treats them) work.
// Points on an edge may land either side; shapes that matter are tested well inside.
bool PointInPolygon(Vector2 p, const Vector2* poly, size_t n);

// Closed segments, touching counts.
bool SegmentsIntersect(Vector2 a0, Vector2 a1, Vector2 b0, Vector2 b1);

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b);

// Two closed polygons (either may be concave) share at least one point.
bool PolygonsOverlap(const Vector2* a, size_t na, const Vector2* b, size_t nb);
bool CirclePolygonOverlap(Vector2 center, float radius, const Vector2* poly, size_t n);

}  // namespace engine::geometry2d
