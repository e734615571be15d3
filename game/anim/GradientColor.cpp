#include "game/anim/GradientColor.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace UiEffect {

using engine::Color;

void GradientColor::Bind(engine::ClassBinder<GradientColor>& b) {
  b.field("direction", &GradientColor::direction)
      .field("colorTop", &GradientColor::colorTop)
      .field("colorBottom", &GradientColor::colorBottom)
      .field("colorLeft", &GradientColor::colorLeft)
      .field("colorRight", &GradientColor::colorRight);
}
RR_REGISTER(GradientColor)

namespace {
Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void GradientColor::ModifyMesh(engine::MeshBuilder& mesh) const {
  if (!isActiveAndEnabled() || mesh.vertices.empty()) return;
  float x0 = mesh.vertices[0].position.x, x1 = x0, y0 = mesh.vertices[0].position.y, y1 = y0;
  for (const engine::Vertex& v : mesh.vertices) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  const float w = x1 - x0, h = y1 - y0;
  for (engine::Vertex& v : mesh.vertices) {
    // Mesh positions are world units with y up: 1 at the top edge, 1 at the right edge.
    const float ty = h > 0 ? (v.position.y - y0) / h : 1.f;
    const float tx = w > 0 ? (v.position.x - x0) / w : 0.f;
    Color g = Color::white();
    if (direction == Direction::Vertical || direction == Direction::Both)
      g = Mul(g, Color::Lerp(colorBottom, colorTop, ty));
    if (direction == Direction::Horizontal || direction == Direction::Both)
      g = Mul(g, Color::Lerp(colorLeft, colorRight, tx));
    v.color = Mul(v.color, g);
  }
}

void GradientColor::Refresh() {
  // The canvas rebuilds every graphic's mesh each frame it draws, so there is no cached mesh to
  // invalidate: the next frame shows the change.
}

}  // namespace UiEffect
