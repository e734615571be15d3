/*
 * Answers whether an object may take pointer hits or be interacted with, by walking from it up
 * through its parents and asking the enabled groups on the way. The first refusal decides; an
 * object with no groups is allowed.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

void CanvasGroup::Bind(ClassBinder<CanvasGroup>& b) {
  b.field("alpha", &CanvasGroup::alpha)
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
RR_REGISTER(CanvasGroup)

namespace {
// Walks the groups that apply to `obj`; `test` returns false to stop with that answer.
template <class F>
bool AllGroups(const SceneObject* obj, F test) {
  for (const SceneObject* o = obj; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      if (!test(*g)) return false;
      // Tested after the group's own answer, so a group that ignores its parents still applies to
      // its own subtree.
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}
}  // namespace

bool CanvasGroup::BlocksRaycasts(const SceneObject* obj) {
  return AllGroups(obj, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

bool CanvasGroup::Interactable(const SceneObject* obj) {
  return AllGroups(obj, [](const CanvasGroup& g) { return g.interactable; });
}

}  // namespace engine
