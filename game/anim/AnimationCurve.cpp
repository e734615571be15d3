#include "game/anim/AnimationCurve.h"

#include <optional>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear01() { return AnimationCurve{{0, 0, 0, 1}, {1, 1, 1, 0}}; }

int AnimationCurve::AddKey(Keyframe k) {
  // After keys of an equal time, so keys given in order keep that order.
  auto it =
      std::upper_bound(m_keys.begin(), m_keys.end(), k.time, [](float t, const Keyframe& key) { return t < key.time; });
  it = m_keys.insert(it, k);
  return static_cast<int>(it - m_keys.begin());
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  m_keys = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0;
  if (std::isnan(time)) return m_keys.front().value;
  if (time <= m_keys.front().time) return m_keys.front().value;
  if (time >= m_keys.back().time) return m_keys.back().value;
  // First key strictly after `time`; the segment starts at the key before it.
  auto hi = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(hi - 1);
  const Keyframe& b = *hi;
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace engine {

namespace {

bool ReadNumber(const Json& j, float& out) {
  if (j.is_number()) {
    // Infinite tangents are written as text (below); a number too large for a float is an error,
    // not an infinity, and converting it would be undefined.
    const std::optional<float> f = JsonFloat(j);
    if (!f) return false;
    out = *f;
    return true;
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if (s == "inf" || s == "+inf" || s == "Infinity") out = std::numeric_limits<float>::infinity();
    else if (s == "-inf" || s == "-Infinity") out = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
  }
  return false;
}

bool ReadKey(const Json& j, Keyframe& k) {
  float* slots[4] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
  // Only tangents may be infinite (a step); an infinite time or value poisons every evaluation.
  auto finite = [&] { return std::isfinite(k.time) && std::isfinite(k.value); };
  if (j.is_array()) {
    if (j.size() < 2 || j.size() > 4) return false;
    for (size_t i = 0; i < j.size(); ++i)
      if (!ReadNumber(j[i], *slots[i])) return false;
    return finite();
  }
  if (!j.is_object()) return false;
  static const char* const kNames[4] = {"time", "value", "inTangent", "outTangent"};
  for (int i = 0; i < 4; ++i) {
    auto it = j.find(kNames[i]);
    if (it != j.end() && !ReadNumber(*it, *slots[i])) return false;
  }
  return finite();
}

}  // namespace

void FieldTraits<AnimationCurve>::Read(AnimationCurve& f, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    f = AnimationCurve();
    return;
  }
  const Json* keys = &j;
  if (j.is_object()) {
    auto it = j.find("keys");
    if (it == j.end()) {
      ctx.Problem("curve object without \"keys\"");
      return;
    }
    keys = &*it;
  }
  if (!keys->is_array()) {
    ctx.Problem("curve keys must be an array");
    return;
  }
  std::vector<Keyframe> out;
  out.reserve(keys->size());
  for (const Json& kj : *keys) {
    Keyframe k;
    if (!ReadKey(kj, k)) {
      ctx.Problem("bad curve key: " + kj.dump());
      return;  // keep the field as it was rather than half a curve
    }
    out.push_back(k);
  }
  f.setKeys(std::move(out));
}

}  // namespace engine
