/*
 * Turns a screen point into a list of the graphics under it. The three-argument-and-size overload
 * converts the point to world space once, then a depth-first walk tests the hierarchy and appends
 * hits in drawing order. The shorter overload refreshes the canvas scale first, starts its own
 * depth count and reverses the result.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {

void GraphicRaycaster::Bind(ClassBinder<GraphicRaycaster>&) {}
RR_REGISTER(GraphicRaycaster)

// A canvas that can be hit needs someone to route the pointer to it.
void GraphicRaycaster::Awake() { EventSystem::Get(); }

namespace {
struct Walk {
  Vector2 world;
  Vector2 screen;
  int sortingOrder;
  std::vector<RaycastResult>* out;
  int* depth;

  // `blocks` is passed by value, so a CanvasGroup affects its own object and subtree but not
  // siblings. Groups and clippers are read in a first pass, so their position in the component
  // list relative to the graphic doesn't matter.
  void Visit(const SceneObject* o, bool blocks) {
    if (!o->activeSelf() || o->IsDestroyPending()) return;
    bool clippedOut = false;
    for (const auto& c : o->components()) {
      const Component* comp = c.get();
      if (auto* g = dynamic_cast<const CanvasGroup*>(comp); g && g->isActiveAndEnabled())
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
      if (auto* m = dynamic_cast<const ClipperBase*>(comp); m && m->IsClipping() && !m->ContainsWorldPoint(world))
        clippedOut = true;
    }
    for (const auto& c : o->components()) {
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      // The number is taken before the hit tests, so graphics that are missed still count and
      // depth matches the drawing order.
      const int d = (*depth)++;
      if (!blocks || !g->raycastTarget || !g->Raycast(world)) continue;
      RaycastResult r;
      r.gameObject = const_cast<SceneObject*>(o);
      r.graphic = g;
      r.worldPosition = Vector3{world.x, world.y, 0};
      r.screenPosition = screen;
      r.sortingOrder = sortingOrder;
      r.depth = d;
      out->push_back(r);
    }
    // Outside a mask nothing below can be hit. Depth only orders hits, so skipping the
    // subtree's numbers is harmless.
    if (clippedOut) return;
    for (const auto& ch : o->children()) Visit(ch.get(), blocks);
  }
};
}  // namespace

void GraphicRaycaster::Raycast(Vector2 screenPoint, Vector2 screenSize, std::vector<RaycastResult>& out,
                               int& depth) const {
  const SceneObject* root = gameObject();
  if (!root || !isActiveAndEnabled()) return;
  const Canvas* canvas = root->GetComponent<Canvas>();
  const CameraView view = ViewFor(root, screenSize);
  const Vector3 w = view.ScreenToWorld(Vector3{screenPoint.x, screenPoint.y, 0});
  Walk walk{Vector2{w.x, w.y}, screenPoint, canvas ? canvas->sortingOrder : 0, &out, &depth};
  walk.Visit(root, true);
}

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const {
  out.clear();
  const Vector2 size = ScreenPixelSize();
  // The scaler must run before the conversion to world space, or the point would be tested against
  // a layout for an older screen size.
  if (auto* s = GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled()) s->Refresh(size);
  int depth = 0;
  Raycast(screenPoint, size, out, depth);
  std::reverse(out.begin(), out.end());
}

}  // namespace engine
