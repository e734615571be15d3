#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/PropertyBindings.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Texture.h"
#include "engine/core/Reflection.h"

namespace engine {

enum class KeyInterpolation : uint8_t {
  Linear,  // straight line to the next key
  Step,    // hold this key's value until the next key
  Curve,   // cubic through the keys' tangents (value per second)
};

struct AnimationKey {
  float time = 0;
  float value = 0;   // Float and Bool tracks
  SpritePtr sprite;  // Sprite tracks
  float inTangent = 0, outTangent = 0;
  KeyInterpolation interpolation = KeyInterpolation::Linear;  // of the segment that leaves this key
};

struct AnimationTrack {
  std::string path;      // child path from the animator's object; "" is the object itself
  std::string property;  // "localPosition.x", "color.a", "sprite", "active", …
  const AnimatedProperty* binding = nullptr;
  std::vector<AnimationKey> keys;  // sorted by time

  float SampleFloat(float t) const;
  const SpritePtr& SampleSprite(float t) const;
};

struct AnimationEvent {
  float time = 0;
  std::string functionName;
  MethodArg arg;
  // Set once the event has been found to have no receiver, so the log says so once, not on every
  // pass of a looping clip.
  mutable bool reportedNoReceiver = false;
};

// A clip: tracks of keyed properties and events that call component methods by name. Parsed
// from JSON once (AssetDatabase::LoadAnimationClip) and shared, read-only, by every animator that
// plays it. Format: assets/Templates/README.md.
class AnimationClip {
public:
  // Bounds of a clip's times, in seconds: a length is 0 (played all at once) or in
  // [kMinLength, kMaxLength]; key and event times lie within ±kMaxLength. A clip with a number
  // outside its bounds (or one that is not finite) is refused whole.
  static constexpr float kMinLength = 1e-3f;
  static constexpr float kMaxLength = 1e6f;

  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // sorted by time; equal times keep the authored order

  // Problems (unknown property, bad key) are reported through `problem` and the offending part is
  // skipped; a number out of bounds is reported once and the result is nullptr. Sprites named by
  // sprite tracks load through `assets`.
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string defaultName,
                                                 const std::function<void(const std::string&)>& problem,
                                                 AssetDatabase& assets);
  // As above, logging each problem as "<file>: <problem>".
  static std::shared_ptr<AnimationClip> FromJson(const Json& j, std::string defaultName, const std::string& file,
                                                 AssetDatabase& assets);
};

}  // namespace engine
