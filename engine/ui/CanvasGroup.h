#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

// Settings for a whole subtree: alpha multiplies into every graphic below; interactable off
// disables every Selectable below; blocksRaycasts off makes every graphic below transparent to
// the pointer (taps go through to what is underneath). A group with ignoreParentGroups stops the
// groups above it from applying to its subtree. Disabled groups apply nothing.
class CanvasGroup : public Component {
  RR_COMPONENT(CanvasGroup)
public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups that apply to `obj` let it take pointer hits / be interacted with.
  static bool BlocksRaycasts(const SceneObject* obj);
  static bool Interactable(const SceneObject* obj);
};

}  // namespace engine
