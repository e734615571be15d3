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

// A component next to a graphic that edits its mesh after the graphic built it (gradients, say).
class IMeshModifier {
public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(MeshBuilder& mesh) const = 0;
};

// Base of everything drawn on the canvas: a colour, a raycast switch, and a mesh. Drawing and
// hit-testing follow the hierarchy (later siblings on top).
class Graphic : public Component {
  RR_COMPONENT(Graphic)
public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Transition state kept apart from `color`, so a button's tint or a toggle's checkmark fade
  // never overwrites the authored colour: the mesh colour is color × crossFadeColor, alpha
  // further × crossFadeAlpha. Selectable and Toggle set these; nothing else should.
  Color crossFadeColor = Color::white();
  float crossFadeAlpha = 1;

  // The texture the mesh samples; nullptr draws plain colour.
  virtual const Texture* mainTexture() const { return nullptr; }
  // Fills `mb` with this graphic's triangles in world units, coloured with VertexColor() (the
  // canvas renderer multiplies in the CanvasGroup alphas). Default: the rect as one quad. A
  // graphic that caches derived data (a text's texture) may refresh it here.
  virtual void PopulateMesh(MeshBuilder& mb) const;
  // True for a graphic that draws its own texture (a text's words) rather than showing a shared
  // picture: there is nothing to prepare for it ahead of its showing.
  virtual bool drawsOwnTexture() const { return false; }
  // True when the world point lies on this graphic (the rect, unless a subclass knows better).
  virtual bool Raycast(Vector2 worldPoint) const;

  // color × crossFadeColor × crossFadeAlpha, without any CanvasGroup.
  Color VertexColor() const;
  // Colour with CanvasGroup alphas of the ancestors applied.
  Color EffectiveColor() const;
  // The graphic's rectangle in world space (bottom-left, top-left, top-right, bottom-right);
  // false for an object without a rect transform.
  bool WorldCorners(Vector3 out[4]) const;
};

// Product of the CanvasGroup alphas that apply to `obj` (enabled groups on it and its ancestors,
// up to and including the first that ignores its parents).
float GroupAlpha(const SceneObject* obj);

}  // namespace engine
