#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture;

// Triangles of one graphic in world units (the canvas root's scale turns canvas units into world
// units); the canvas renderer maps them to screen pixels through the camera.
struct MeshBuilder {
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Corners bottom-left, top-left, top-right, bottom-right; uv rectangle (u0, v0) top-left to
  // (u1, v1) bottom-right in texture space.
  void AddQuad(const Vector3 corners[4], Color color, Vector2 uvTopLeft = {0, 0}, Vector2 uvBottomRight = {1, 1});
};

// Base of everything drawn on the canvas: a colour, a raycast switch, and a mesh. Drawing and
// hit-testing follow the hierarchy (later siblings on top).
class Graphic : public Component {
  RR_COMPONENT(Graphic)
public:
  Color color = Color::white();
  bool raycastTarget = true;

  // The texture the mesh samples; nullptr draws plain colour.
  virtual const Texture* mainTexture() const { return nullptr; }
  // Fills `mb` with this graphic's triangles in world units. Default: the rect as one quad.
  virtual void PopulateMesh(MeshBuilder& mb) const;
  // True when the world point lies on this graphic (the rect, unless a subclass knows better).
  virtual bool Raycast(Vector2 worldPoint) const;

  // Colour with CanvasGroup alphas of the ancestors applied.
  Color EffectiveColor() const;
};

}  // namespace engine
