#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace engine {
class PolygonCollider2D;
}

// A tappable area of any outline: an image that draws nothing and takes a pointer only inside
// the polygon collider on its own object. Without a collider it takes nothing.
class UIPolygon : public engine::Image {
  RR_COMPONENT(UIPolygon)
public:
  void PopulateMesh(engine::MeshBuilder& mb) const override;
  bool Raycast(engine::Vector2 worldPoint) const override;

private:
  mutable engine::Ref<engine::PolygonCollider2D> _polygon;  // found on first use
};
