#pragma once
#include "engine/core/Math.h"
#include "game/anim/UITweener.h"

// Moves an object from `from` to `to`: a UI object by its anchored position (z into its local z),
// anything else by its local position.
class TweenPosition : public UITweener {
  RR_COMPONENT(TweenPosition)
public:
  engine::Vector3 from{};
  engine::Vector3 to{};

  engine::Vector3 position() const;
  void position(engine::Vector3 p);

  // Starts from where the object is now, towards the current `to`.
  static TweenPosition* Begin(engine::SceneObject* go);
  static TweenPosition* Begin(engine::SceneObject* go, float duration, engine::Vector3 pos);

protected:
  void OnStep(float f) override;
};
