#pragma once
#include "engine/core/Math.h"
#include "game/anim/UITweener.h"

// Turns an object's local rotation through Euler angles (degrees) from `from` to `to`. The angles
// themselves are interpolated, so 0 → 720 spins twice.
class TweenRotation : public UITweener {
  RR_COMPONENT(TweenRotation)
public:
  engine::Vector3 from{};
  engine::Vector3 to{};

  // Local rotation as Euler degrees.
  engine::Vector3 rotation() const;
  void rotation(engine::Vector3 euler);

  static TweenRotation* Begin(engine::SceneObject* go, float duration, engine::Vector3 eulerAngles);

protected:
  void OnStep(float f) override;
};
