#pragma once
#include "engine/core/Math.h"
#include "game/anim/UITweener.h"

// Scales an object's local scale from `from` to `to`.
class TweenScale : public UITweener {
  RR_COMPONENT(TweenScale)
public:
  engine::Vector3 from{1, 1, 1};
  engine::Vector3 to{1, 1, 1};

  engine::Vector3 scale() const;
  void scale(engine::Vector3 s);

  static TweenScale* Begin(engine::SceneObject* go, float duration, engine::Vector3 scale);

protected:
  void OnStep(float f) override;
};
