#pragma once
// Rotations for the tweens that turn objects in three dimensions (look-at shakes, blends between
// placements). The engine keeps a transform's rotation as Euler degrees applied z, then x, then y
// about the parent's axes, and draws only the z part; these helpers convert to unit quaternions
// and back so that such turns compose and interpolate without gimbal trouble.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace TweenRotationMath {

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static Quat Euler(engine::Vector3 degrees);
  // The rotation whose forward (+z) points along `forward` and whose up is as close to `up` as
  // that allows. A zero `forward` gives the identity.
  static Quat LookRotation(engine::Vector3 forward, engine::Vector3 up = {0, 1, 0});
  // Shortest-path spherical interpolation, t clamped to 0..1.
  static Quat Slerp(Quat a, Quat b, float t);
  static float Angle(Quat a, Quat b);  // degrees between two rotations

  // Euler degrees in 0..360, the inverse of Euler().
  engine::Vector3 EulerAngles() const;
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat operator*(Quat o) const;
  engine::Vector3 Rotate(engine::Vector3 v) const;
  Quat Normalized() const;
};

// World rotation of a transform (its own rotation composed with every ancestor's) and the
// inverse: setting a world rotation stores the matching local Euler angles.
Quat WorldRotation(const engine::Transform* t);
void SetWorldRotation(engine::Transform* t, Quat world);
inline engine::Vector3 Forward(const engine::Transform* t) { return WorldRotation(t).Rotate({0, 0, 1}); }
// Turns `t` so that its forward points at `target` (world), world up kept as up.
void LookAt(engine::Transform* t, engine::Vector3 target);

}  // namespace TweenRotationMath
