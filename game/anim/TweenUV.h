#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/anim/UITweener.h"

namespace engine {
class RawImage;
}

// Scrolls a texture: tweens the offset of the texture `texName` of `matUV` from `from` to `to`.
// The drawable that carries the offset is a raw image (its uv rectangle's position, in units of
// the texture size); "_MainTex" is its one texture. Without one nothing happens.
class TweenUV : public UITweener {
  RR_COMPONENT(TweenUV)
public:
  engine::Ref<engine::RawImage> matUV;
  std::string texName = "_MainTex";
  engine::Vector2 from{};
  engine::Vector2 to{};

  // The current offset; (0, 0) without a drawable.
  engine::Vector2 offset() const;

  static TweenUV* Begin(engine::SceneObject* go, float duration, engine::Vector2 to);

  void Awake() override;

protected:
  void OnStep(float f) override;

private:
  engine::RawImage* Target() const;
};
