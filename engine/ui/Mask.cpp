/*
 * Answers whether a clipper is in effect and whether a world point lies within it, testing in the
 * rect's own space so that rotation and scale are accounted for.
 */
#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

void RectMask2D::Bind(ClassBinder<RectMask2D>&) {}
RR_REGISTER(RectMask2D)

void Mask::Bind(ClassBinder<Mask>& b) { b.field("showMaskGraphic", &Mask::showMaskGraphic); }
RR_REGISTER(Mask)

bool ClipperBase::IsClipping() const { return isActiveAndEnabled() && rectTransform() != nullptr; }

bool ClipperBase::ContainsWorldPoint(Vector2 world) const {
  const RectTransform* rt = rectTransform();
  // Without a rectangle there is nothing to clip against, so every point counts as inside.
  if (!rt) return true;
  const Vector3 local = rt->InverseTransformPoint(world);
  return rt->rect().Contains(local);
}

}  // namespace engine
