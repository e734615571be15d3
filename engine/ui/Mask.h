#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

// Base of the two clipping components: the children of the object are drawn and hit only inside
// its rectangle. Clipping is axis-aligned on screen: a rotated mask clips to the screen-aligned
// box around its rectangle when drawing, and to the exact rectangle when hit-testing.
class ClipperBase : public Component {
public:
  // True when the world point is inside the clipping rectangle.
  bool ContainsWorldPoint(Vector2 world) const;
  // Whether this clipper clips at all (enabled and on an object with a rect transform).
  bool IsClipping() const;
  // Whether the clipper's own graphic (if any) is drawn; the graphic itself is never clipped by
  // its own mask.
  virtual bool ShowsOwnGraphic() const { return true; }
};

// Clips children to the object's rect transform.
class RectMask2D : public ClipperBase {
  RR_COMPONENT(RectMask2D)
};

// Clips children to the rectangle of the object's graphic (its Image); showMaskGraphic off hides
// that graphic while it still clips. Only rectangular clipping is done (no sprite alpha shapes).
class Mask : public ClipperBase {
  RR_COMPONENT(Mask)
public:
  bool showMaskGraphic = true;
  bool ShowsOwnGraphic() const override { return showMaskGraphic; }
};

}  // namespace engine
