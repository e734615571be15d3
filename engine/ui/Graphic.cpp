/*
 * Gives a UI element its tint, default geometry and hit test. PopulateMesh appends one quad over
 * the rect's world corners in VertexColor; the opacity of enclosing CanvasGroups is left out there
 * and enters only through EffectiveColor.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Graphic::Bind(ClassBinder<Graphic>& b) {
  b.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}
RR_REGISTER(Graphic)

void MeshBuilder::AddQuad(const Vector3 corners[4], Color c, Vector2 uv0, Vector2 uv1) {
  const int base = static_cast<int>(vertices.size());
  // Corners bottom-left, top-left, top-right, bottom-right; v grows downwards in texture space.
  vertices.push_back({Vector2{corners[0].x, corners[0].y}, c, Vector2{uv0.x, uv1.y}});
  vertices.push_back({Vector2{corners[1].x, corners[1].y}, c, Vector2{uv0.x, uv0.y}});
  vertices.push_back({Vector2{corners[2].x, corners[2].y}, c, Vector2{uv1.x, uv0.y}});
  vertices.push_back({Vector2{corners[3].x, corners[3].y}, c, Vector2{uv1.x, uv1.y}});
  // Indices are absolute, so several quads can share one builder: with 4 vertices already present,
  // this adds triangles 4,5,6 and 6,7,4.
  for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(base + i);
}

Color Graphic::VertexColor() const {
  return {color.r * crossFadeColor.r, color.g * crossFadeColor.g, color.b * crossFadeColor.b,
          color.a * crossFadeColor.a * crossFadeAlpha};
}

float GroupAlpha(const SceneObject* obj) {
  float a = 1;
  for (const SceneObject* o = obj; o; o = o->parent()) {
    bool stop = false;
    for (const auto& c : o->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      a *= g->alpha;
      // A flag, not an immediate break, so other groups on this same object still multiply in.
      // With alpha 0.5 here and 0.5 on the parent, the result is 0.25, or 0.5 if this group
      // ignores its parents.
      if (g->ignoreParentGroups) stop = true;
    }
    if (stop) break;
  }
  return a;
}

Color Graphic::EffectiveColor() const {
  Color c = VertexColor();
  c.a *= GroupAlpha(gameObject());
  return c;
}

bool Graphic::WorldCorners(Vector3 out[4]) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  rt->GetWorldCorners(out);
  return true;
}

void Graphic::PopulateMesh(MeshBuilder& mb) const {
  Vector3 corners[4];
  if (!WorldCorners(corners)) return;
  mb.AddQuad(corners, VertexColor());
}

bool Graphic::Raycast(Vector2 worldPoint) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return false;
  // Testing in the rect's own space keeps the hit area right when the element is rotated or
  // scaled.
  const Vector3 local = rt->InverseTransformPoint(worldPoint);
  return rt->rect().Contains(local);
}

}  // namespace engine
