/*
 * Shows dialogs and toasts by loading a tip object under a layer on the root canvas, filling in
 * its text and wiring its buttons. OpenTip starts OpenTipAc as a coroutine, which gets the object
 * from GetTip, switches it on and, given a wait time, stays alive to time it out. Button taps and
 * that timeout race to end a tip, so each opening carries a number that lets a late timeout see it
 * has been overtaken. The manager, the wording lookup and those numbers sit in one state object
 * per Runtime.
 */
#include "game/shell/TipManager.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/FrameManager.h"
#include "game/base/ResourcesManager.h"
#include "game/ui/UIHooks.h"
#include "game/ui/UIUtils.h"

RR_REGISTER(TipManager)

void TipManager::Bind(engine::ClassBinder<TipManager>&) {}

// The text is both the asset name under "tips/" and the object name GetTip searches for, so the
// two must stay equal.
const char* ToString(TipType type) {
  switch (type) {
    case TipType::ChooseTip: return "ChooseTip";
    case TipType::AlertTip: return "AlertTip";
    case TipType::SimpleTip: return "SimpleTip";
  }
  return "";
}

namespace {
// Kept apart from the component, so a wording can be set before the layer exists and outlasts it.
struct TipState {
  TipManager::Wording wording;
  engine::Ref<TipManager> instance;
  // Which opening each reused tip object is showing now. A question confirmed and shown again
  // before the first opening's timeout would otherwise be timed out (and its cancel run) by the
  // routine of the opening that already ended.
  std::unordered_map<uint32_t, uint64_t> showing;
  uint64_t nextOpening = 1;
};
TipState& State() { return engine::Runtime::Current().Get<TipState>(); }
}  // namespace

TipManager* TipManager::Instance() {
  TipState& s = State();
  if (s.instance) return s.instance.get();
  FrameManager* fm = FrameManager::Instance();
  if (!fm) {
    Debug::LogError("[ERROR] TipManager: no canvas to put the tip layer on");
    return nullptr;
  }
  engine::SceneObject* layer = fm->gameObject()->CreateChild("TipManager");
  if (engine::RectTransform* rt = layer->rectTransform()) {
    rt->Stretch();  // the canvas rectangle's size, whatever the screen does later
    rt->setLocalScale({1, 1, 1});
  }
  s.instance = layer->AddComponent<TipManager>();
  return s.instance.get();
}

void TipManager::Instance(TipManager* manager) { State().instance = manager; }

// Clears the record only if it still points here, since the setter may have put another manager in
// its place.
void TipManager::OnDestroy() {
  if (auto* rt = engine::Runtime::CurrentOrNull())
    if (auto* s = rt->Find<TipState>(); s && s->instance.get() == this) s->instance.reset();
}

std::string TipManager::GetTipPath(TipType tipType) { return std::string("tips/") + ToString(tipType); }

// Dialogs are reused, one object per type, while a toast is loaded afresh each time so that
// several can show together. A dialog already being destroyed is passed over and replaced. The tip
// comes back switched off, for the caller to fill before showing.
engine::SceneObject* TipManager::GetTip(TipType tipType) {
  const std::string name = ToString(tipType);
  engine::SceneObject* tip = nullptr;
  for (const auto& child : gameObject()->children())
    if (child->name() == name && !child->IsDestroyPending()) {
      tip = child.get();
      break;
    }
  if (tipType == TipType::SimpleTip || !tip) {
    tip = ResourcesManager::Instance().GetSceneObject(GetTipPath(tipType), name, nullptr);
    if (!tip) return nullptr;
    tip->SetParent(gameObject());
    if (engine::RectTransform* rt = tip->rectTransform()) {
      rt->anchoredPosition = {0, 0};
      rt->setOffsetMin({0, 0});
      rt->setOffsetMax({0, 0});
      rt->setLocalScale({1, 1, 1});
    }
  }
  tip->SetActive(false);
  return tip;
}

void TipManager::SetWording(Wording wording) { State().wording = std::move(wording); }

void TipManager::OpenTip(TipType tipType, const std::string& describe, float waitTime, const CallBack<>& sureAction,
                         const CallBack<>& cancelAction) {
  StartCoroutine(OpenTipAc(tipType, describe, waitTime, sureAction, cancelAction));
}

// Text and callbacks are taken by value because the routine outlives the call that started it.
engine::Routine TipManager::OpenTipAc(TipType tipType, std::string describe, float waitTime, CallBack<> sureAction,
                                      CallBack<> cancelAction) {
  gameObject()->SetAsLastSibling();
  engine::SceneObject* found = GetTip(tipType);
  if (!found) {
    Debug::LogError("[ERROR] TipManager: no tip " + GetTipPath(tipType));
    co_return;
  }
  const engine::Ref<engine::SceneObject> tip = found;
  if (engine::SceneObject* d = found->Find("Describe"))
    if (auto* text = d->GetComponent<engine::Text>())
      text->text = State().wording ? State().wording(describe) : describe;

  if (tipType == TipType::SimpleTip) {
    // Must come before the zero test below, which would otherwise leave a toast up without a
    // timeout.
    if (waitTime == 0) waitTime = 2;
    UIUtils::RegisterButton(
        "Background", [tip] { engine::Destroy(tip.get()); }, found);
  } else {
    engine::Ref<TipManager> self = this;
    UIUtils::RegisterButton(
        "BtnSure",
        [self, tip, sureAction] {
          if (self) self->ButtonCallBack(tip.get(), sureAction);
        },
        found);
    // Closing runs neither action; the pending timeout then finds the tip inactive and ends
    // without cancelling.
    UIUtils::RegisterButton(
        "BtnClose",
        [self, tip] {
          if (tip) tip->SetActive(false);
          if (self) self->SetCanvasRarcaster();
        },
        found);
    if (tipType == TipType::ChooseTip)
      UIUtils::RegisterButton(
          "BtnCancel",
          [self, tip, cancelAction] {
            if (self) self->ButtonCallBack(tip.get(), cancelAction);
          },
          found);
  }
  // If opening 1 is confirmed and the dialog reopens as 2, the first routine wakes, finds 2
  // recorded and stops.
  const uint64_t opening = State().nextOpening++;
  State().showing[found->GetInstanceID()] = opening;
  found->SetActive(true);
  SetCanvasRarcaster();

  if (waitTime == 0) {
    if (engine::SceneObject* timer = found->Find("Timer")) timer->SetActive(false);
    co_return;
  }
  co_await engine::WaitForSecondsRealtime(waitTime);
  engine::SceneObject* now = tip.get();
  if (!now || !now->activeSelf() || now->IsDestroyPending()) co_return;
  if (auto it = State().showing.find(now->GetInstanceID()); it == State().showing.end() || it->second != opening)
    co_return;
  // A timeout counts as a cancel for every tip type. The tip is looked up again afterwards because
  // the action may have destroyed it.
  if (cancelAction) cancelAction();
  if (engine::SceneObject* still = tip.get()) {
    State().showing.erase(still->GetInstanceID());
    engine::Destroy(still);
  }
}

// Hides first, so an action that shows the same dialog again is not undone. The action runs even
// if the tip is gone.
void TipManager::ButtonCallBack(engine::SceneObject* go, const CallBack<>& ua) {
  if (go) go->SetActive(false);
  if (ua) ua();
  SetCanvasRarcaster();
}

// Looks at every tip on the layer, so closing one of two still passes true.
void TipManager::SetCanvasRarcaster() {
  bool anyActive = false;
  for (const auto& child : gameObject()->children())
    if (child->activeSelf() && !child->IsDestroyPending()) anyActive = true;
  UIUtils::SetCanvasRarcaster(gameObject(), anyActive);
}

namespace {
// The UI utilities ask their questions through the tip manager.
const bool kChooseTipInstalled [[maybe_unused]] = [] {
  // Without a canvas the question is dropped and neither callback runs.
  UIHooks::Fallbacks().openChooseTip = [](const std::string& text, float waitTime, CallBack<> confirm,
                                          CallBack<> cancel) {
    if (TipManager* tips = TipManager::Instance()) tips->OpenTip(TipType::ChooseTip, text, waitTime, confirm, cancel);
  };
  return true;
}();
}  // namespace
