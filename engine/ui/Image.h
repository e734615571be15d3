#pragma once
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A sprite (or, without one, a plain colour rectangle) stretched over the rect transform.
// Filled images draw a part of the sprite for progress bars: horizontal or vertical, from the
// fill origin (0 = left/bottom, 1 = right/top), fillAmount 0..1. Sliced and Tiled are accepted
// for templates and drawn as Simple; the radial fill methods draw the whole sprite.
class Image : public Graphic {
  RR_COMPONENT(Image)
public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  SpritePtr sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;

  // Sizes the rect transform to the sprite's pixel size (canvas units at native size). The
  // anchors collapse to anchorMin so that the size is the rectangle's size.
  void SetNativeSize();

  const Texture* mainTexture() const override { return sprite ? sprite->texture.get() : nullptr; }
  void PopulateMesh(MeshBuilder& mb) const override;
  // A picture with words gets them drawn over it (ImageWords).
  void OnEnable() override;
};

// A texture with a uv rectangle (x, y from the texture's bottom-left, in units of its size). Moving
// uvRect scrolls the picture; uv coordinates outside 0..1 need a renderer that wraps.
class RawImage : public Graphic {
  RR_COMPONENT(RawImage)
public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  void SetNativeSize();
  const Texture* mainTexture() const override { return texture.get(); }
  void PopulateMesh(MeshBuilder& mb) const override;
};

}  // namespace engine
