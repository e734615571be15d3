#pragma once
#include <initializer_list>
#include <vector>

#include "engine/core/Reflection.h"

// One key of a curve: a value at a time, with the slopes (value per unit of time) on each side.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v, float inT = 0, float outT = 0)
      : time(t), value(v), inTangent(inT), outTangent(outT) {}
  constexpr bool operator==(const Keyframe&) const = default;
};

// A value over time through keyframes: cubic Hermite between neighbouring keys from the outgoing
// tangent of the first and the incoming tangent of the second; an infinite tangent on either side
// holds the earlier key's value (a step). Before the first key and after the last, the end values
// hold. A curve without keys is "no curve" to its users.
class AnimationCurve {
public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);

  // (0, 0) rising to (1, 1) with slope 1 at both ends: the identity on 0..1.
  static AnimationCurve Linear01();

  float Evaluate(float time) const;
  // Keeps the keys sorted by time; returns the index of the new key.
  int AddKey(Keyframe k);
  int length() const { return static_cast<int>(m_keys.size()); }
  bool empty() const { return m_keys.empty(); }
  const std::vector<Keyframe>& keys() const { return m_keys; }
  void setKeys(std::vector<Keyframe> keys);

  bool operator==(const AnimationCurve&) const = default;

private:
  std::vector<Keyframe> m_keys;  // sorted by time
};

// Curves in templates: an array of keys, or {"keys": [...]}; a key is
// {"time", "value", "inTangent", "outTangent"} (missing members are 0) or [time, value, in, out].
// Tangents may be the strings "inf" / "-inf" for steps. null clears the curve.
namespace engine {
template <>
struct FieldTraits<AnimationCurve> {
  static void Read(AnimationCurve& f, const Json& j, LoadContext& ctx);
  static void Copy(AnimationCurve& dst, const AnimationCurve& src, const RemapContext&) { dst = src; }
};
}  // namespace engine
