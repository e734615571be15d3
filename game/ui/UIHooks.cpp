#include "game/ui/UIHooks.h"

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/base/GameController.h"

namespace {

// Hosts routines when no frame does (tools, tests, start-up before the first frame).
class UIRoutineHost : public engine::Component {
  RR_COMPONENT(UIRoutineHost)
};
void UIRoutineHost::Bind(engine::ClassBinder<UIRoutineHost>&) {}
RR_REGISTER(UIRoutineHost)

struct FallbackHost {
  engine::Ref<UIRoutineHost> host;
};

}  // namespace

UIHooks& UIHooks::Get() { return engine::Runtime::Current().Get<UIHooks>(); }

UIHooks::Defaults& UIHooks::Fallbacks() {
  static Defaults defaults;
  return defaults;
}

bool UIHooks::InputEnabled() {
  const UIHooks& h = Get();
  if (h.isInput) return h.isInput();
  const GameController* gc = GameController::Instance();
  return !gc || gc->isInput;
}

engine::Component* UIHooks::FrameHost() {
  const UIHooks& h = Get();
  if (h.frameHost) {
    // A set hook that answers nullptr leads straight to the helper below; Fallbacks is consulted
    // only when the hook is unset.
    if (engine::Component* c = h.frameHost()) return c;
  } else if (const auto& frames = Fallbacks().frameHost) {
    if (engine::Component* c = frames()) return c;
  }
  FallbackHost& f = engine::Runtime::Current().Get<FallbackHost>();
  // The helper is kept per runtime and reused, but replaced once it is gone, about to be destroyed
  // or inactive, so the caller gets a host that is enabled.
  if (!f.host || f.host->IsDestroyPending() || !f.host->isActiveAndEnabled()) {
    engine::SceneObject* o = engine::Runtime::Current().CreateRoot("UIRoutineHost");
    f.host = o->AddComponent<UIRoutineHost>();
  }
  return f.host.get();
}

void UIHooks::OpenChooseTip(const std::string& text, float waitTime, const CallBack<>& confirm,
                            const CallBack<>& cancel) {
  const UIHooks& h = Get();
  if (h.openChooseTip) {
    h.openChooseTip(text, waitTime, confirm, cancel);
    return;
  }
  if (const auto& tips = Fallbacks().openChooseTip) tips(text, waitTime, confirm, cancel);
}
