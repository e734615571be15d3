#pragma once
#include <string>
#include <string_view>

#include "engine/assets/Texture.h"

namespace engine {

class SceneObject;
class Component;

enum class AnimatedValueKind : uint8_t {
  Float,   // sampled along the curve
  Bool,    // stepped; written as 0 or 1
  Sprite,  // stepped; keys are sprite paths
};

// How a clip track's property name ("localPosition.x", "color.a", "sprite") reaches the object.
// The animator resolves the component once when a clip starts and then only calls the setter, so
// a frame of animation does no lookups by name and no allocation.
struct AnimatedProperty {
  AnimatedValueKind kind = AnimatedValueKind::Float;
  // The component the property belongs to on `obj`, or nullptr when the object has none. Left
  // unset for properties of the object itself (transform, active flag); the setters then get a
  // null component.
  Component* (*findComponent)(SceneObject* obj) = nullptr;
  void (*setFloat)(SceneObject* obj, Component* c, float v) = nullptr;  // Float and Bool
  void (*setSprite)(SceneObject* obj, Component* c, const SpritePtr& s) = nullptr;
};

// Process-wide table of animatable properties, filled by static registration (the built-in ones in
// PropertyBindings.cpp; layers and tests may add their own). Registering a name again replaces it.
void RegisterAnimatedProperty(const std::string& name, const AnimatedProperty& p);
const AnimatedProperty* FindAnimatedProperty(std::string_view name);

}  // namespace engine
