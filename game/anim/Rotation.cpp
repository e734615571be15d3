#include "game/anim/Rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace TweenRotationMath {

using engine::Vector3;
namespace Mathf = engine::Mathf;

namespace {

Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Normalize(Vector3 v) {
  const float m = v.magnitude();
  return m > 1e-12f ? v / m : Vector3{};
}
Quat AxisAngle(Vector3 axis, float degrees) {
  const float h = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(h);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0) r += 360.f;
  // fmod of a value a hair below 0 can round up to exactly 360.
  return r >= 360.f ? 0.f : r;
}

// Rotation matrix (columns are the rotated axes) to quaternion.
Quat FromBasis(Vector3 xAxis, Vector3 yAxis, Vector3 zAxis) {
  const float m00 = xAxis.x, m10 = xAxis.y, m20 = xAxis.z;
  const float m01 = yAxis.x, m11 = yAxis.y, m21 = yAxis.z;
  const float m02 = zAxis.x, m12 = zAxis.y, m22 = zAxis.z;
  Quat q;
  const float trace = m00 + m11 + m22;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Quat Quat::Euler(Vector3 d) {
  // z first, then x, then y, each about the fixed parent axes.
  return AxisAngle({0, 1, 0}, d.y) * AxisAngle({1, 0, 0}, d.x) * AxisAngle({0, 0, 1}, d.z);
}

Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quat::Rotate(Vector3 v) const {
  const Vector3 u{x, y, z};
  const Vector3 t = Cross(u, v) * 2.f;
  return v + t * w + Cross(u, t);
}

Quat Quat::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return {};
  return {x / m, y / m, z / m, w / m};
}

Vector3 Quat::EulerAngles() const {
  // Matrix entries of R = Ry * Rx * Rz: m12 = -sin(x); m02, m22 give y; m10, m11 give z.
  const float m12 = 2 * (y * z - w * x);
  const float m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
  const float m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
  const float sx = std::clamp(-m12, -1.f, 1.f);
  float ex, ey, ez;
  if (std::fabs(sx) < 0.99999f) {
    ex = std::asin(sx);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Looking straight up or down: y and z turn about the same axis; put it all in y.
    const float m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
    ex = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quat Quat::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = Normalize(forward);
  if (f == Vector3{}) return {};
  Vector3 r = Normalize(Cross(up, f));
  if (r == Vector3{}) {
    // Forward along `up`: any right angle will do; take the one that keeps x as right.
    r = Normalize(Cross(Vector3{0, 0, -1}, f));
    if (r == Vector3{}) r = {1, 0, 0};
  }
  const Vector3 u = Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Mathf::Clamp01(t);
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  if (cosom > 0.9995f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    const float omega = std::acos(cosom);
    const float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}.Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // atan2 of the relative rotation rather than acos of a dot product: acos loses nearly all
  // precision for small angles in single precision.
  const Quat d = a.Inverse() * b;
  const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  return 2.f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quat WorldRotation(const engine::Transform* t) {
  Quat q;
  for (; t; t = t->parent()) q = Quat::Euler(t->localEulerAngles()) * q;
  return q;
}

void SetWorldRotation(engine::Transform* t, Quat world) {
  const engine::Transform* p = t->parent();
  const Quat local = p ? WorldRotation(p).Inverse() * world : world;
  t->setLocalEulerAngles(local.Normalized().EulerAngles());
}

void LookAt(engine::Transform* t, Vector3 target) {
  const Vector3 dir = target - t->position();
  if (Dot(dir, dir) < 1e-12f) return;
  SetWorldRotation(t, Quat::LookRotation(dir));
}

}  // namespace TweenRotationMath
