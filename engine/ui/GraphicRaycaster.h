#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"

namespace engine {

class Canvas;

// Lets the pointer hit the graphics of the root canvas it sits on; disabling it switches pointer
// input to that canvas off. A graphic is hit when it is active and enabled, a raycast target,
// contains the point, lies inside every RectMask2D / Mask above it, and no CanvasGroup that
// applies to it has blocksRaycasts off.
class GraphicRaycaster : public Component {
  RR_COMPONENT(GraphicRaycaster)
public:
  // Appends this canvas's hits at `screenPoint` in drawing order (bottom first). `depth` is the
  // running draw index over all canvases; it is advanced past every graphic visited.
  void Raycast(Vector2 screenPoint, Vector2 screenSize, std::vector<RaycastResult>& out, int& depth) const;
  // This canvas's hits at a screen point (bottom-left origin), top-most first; `out` is replaced.
  void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) const;

  void Awake() override;
};

}  // namespace engine
