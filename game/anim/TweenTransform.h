#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/anim/Rotation.h"
#include "game/anim/UITweener.h"

// Blends an object's placement towards another object's: world position and local scale
// linearly, world rotation along the shortest arc. The start is `from`'s placement, or, without
// `from`, the object's own placement when Begin was called. Without `to` nothing moves.
class TweenTransform : public UITweener {
  RR_COMPONENT(TweenTransform)
public:
  engine::Ref<engine::SceneObject> from;
  engine::Ref<engine::SceneObject> to;

  static TweenTransform* Begin(engine::SceneObject* go, float duration, engine::SceneObject* to);
  static TweenTransform* Begin(engine::SceneObject* go, float duration, engine::SceneObject* from,
                               engine::SceneObject* to);

protected:
  void OnStep(float f) override;

private:
  engine::Vector3 tmpPos{};
  TweenRotationMath::Quat tmpRot{};
  engine::Vector3 tmpScale{1, 1, 1};
};
