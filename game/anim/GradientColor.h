#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace UiEffect {

// Recolours the vertices of the UI graphic on the same object with a gradient over the mesh's
// extent: top to bottom, left to right, or both at once (the two gradients multiplied). The
// gradient multiplies the graphic's own vertex colour, so its tint and fades still apply.
class GradientColor : public engine::Component, public engine::IMeshModifier {
  RR_COMPONENT(GradientColor)
public:
  enum class Direction { Vertical = 0, Horizontal = 1, Both = 2 };

  Direction direction = Direction::Vertical;
  engine::Color colorTop = engine::Color::white();
  engine::Color colorBottom = engine::Color::black();
  engine::Color colorLeft = engine::Color::white();
  engine::Color colorRight = engine::Color::black();

  // Applies the gradient to a graphic's freshly built mesh.
  void ModifyMesh(engine::MeshBuilder& mesh) const override;
  // Asks for the graphic to be drawn again with the current settings.
  void Refresh();
  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }
};

}  // namespace UiEffect
