/*
 * Answers pointer questions the same way for mouse and touch by asking the platform which kind of
 * pointer it has, then reading either the mouse state or one entry of the touch list. On a
 * platform with neither, presses read as false and positions as (0, 0). The UI queries go through
 * the event system or a canvas raycaster. Those that collect hits share one static list and clear
 * it before returning, so they must not overlap or run on several threads.
 */
#include "game/ui/InputUtils.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ui/UIHooks.h"

namespace {

enum class PointerKind { Mouse, Touch, None };

// Platforms outside these four fall through to None, so a new platform gives no input until it is
// added here.
PointerKind Kind() {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Desktop:
    case engine::RuntimePlatform::Web: return PointerKind::Mouse;
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::IPhone: return PointerKind::Touch;
  }
  return PointerKind::None;
}

// Queries run every frame (the tap effect asks on each press); the hit list is reused.
std::vector<engine::RaycastResult>& Hits() {
  static std::vector<engine::RaycastResult> hits;
  return hits;
}

// The index is a place in the current touch list, not a finger id. It is checked before the read,
// and `out` stays untouched on false, so callers test the result before looking at the touch.
bool TouchAt(int index, engine::Touch& out) {
  if (index < 0 || index >= engine::Input::touchCount()) return false;
  out = engine::Input::GetTouch(index);
  return true;
}

}  // namespace

std::optional<std::string> InputUtils::PointerUITag() {
  // The root canvas (where the frame manager sits).
  engine::SceneObject* canvas = engine::Runtime::Current().FindRoot("Canvas");
  auto* raycaster = canvas ? canvas->GetComponent<engine::GraphicRaycaster>() : nullptr;
  if (!raycaster) return std::nullopt;
  auto& hits = Hits();
  raycaster->Raycast(engine::Input::mousePosition(), hits);
  std::optional<std::string> tag;
  // Only the first hit counts. If it has no object the answer is nullopt, even when further hits
  // follow. The tag is copied out before the list is cleared.
  if (!hits.empty() && hits.front().gameObject) tag = hits.front().gameObject->tag;
  hits.clear();
  return tag;
}

bool InputUtils::IsPointerOverUIObject() {
  engine::EventSystem* es = engine::EventSystem::current();
  return es && es->IsPointerOverGameObject();
}

// Takes a finger id, unlike the index used by OnPressed and the other touch methods.
bool InputUtils::IsPointerOverUIObject(int fingerID) {
  engine::EventSystem* es = engine::EventSystem::current();
  return es && es->IsPointerOverGameObject(fingerID);
}

bool InputUtils::IsPointerOverUIObject(engine::Vector2 screenPosition) {
  auto& hits = Hits();
  engine::EventSystem::Get().RaycastAll(screenPosition, hits);
  const bool any = !hits.empty();
  hits.clear();
  return any;
}

bool InputUtils::IsPointerOverUIObject(const engine::Canvas* canvas, engine::Vector2 screenPosition) {
  auto* raycaster = canvas ? canvas->GetComponent<engine::GraphicRaycaster>() : nullptr;
  if (!raycaster) return false;
  auto& hits = Hits();
  raycaster->Raycast(screenPosition, hits);
  const bool any = !hits.empty();
  hits.clear();
  return any;
}

bool InputUtils::OnPressed(int index) {
  engine::Touch t;
  switch (Kind()) {
    case PointerKind::Mouse: return engine::Input::GetMouseButtonDown(index);
    case PointerKind::Touch: return TouchAt(index, t) && t.phase == engine::TouchPhase::Began;
    case PointerKind::None: break;
  }
  return false;
}

// A touch in its Began phase is not held yet, so in that frame OnPressed is true and OnHeld false.
// A hold that must include the first frame has to test both.
bool InputUtils::OnHeld(int index) {
  engine::Touch t;
  switch (Kind()) {
    case PointerKind::Mouse: return engine::Input::GetMouseButton(index);
    case PointerKind::Touch:
      return TouchAt(index, t) && (t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary);
    case PointerKind::None: break;
  }
  return false;
}

// A touch the system cancels counts as released too, so code that waits for a release is not left
// hanging.
bool InputUtils::OnReleased(int index) {
  engine::Touch t;
  switch (Kind()) {
    case PointerKind::Mouse: return engine::Input::GetMouseButtonUp(index);
    case PointerKind::Touch:
      return TouchAt(index, t) && (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled);
    case PointerKind::None: break;
  }
  return false;
}

// With a mouse the index is ignored. A missing touch gives (0, 0), which is also a real screen
// corner, so check that the touch exists where the difference matters.
engine::Vector2 InputUtils::GetTouchPosition(int index) {
  engine::Touch t;
  switch (Kind()) {
    case PointerKind::Mouse: return engine::Input::mousePosition();
    case PointerKind::Touch: return TouchAt(index, t) ? t.position : engine::Vector2{};
    case PointerKind::None: break;
  }
  return {};
}

engine::Vector2 InputUtils::GetTouchDeltaPosition(int index) {
  engine::Touch t;
  switch (Kind()) {
    case PointerKind::Mouse: return {engine::Input::GetAxis("Mouse X"), engine::Input::GetAxis("Mouse Y")};
    case PointerKind::Touch: return TouchAt(index, t) ? t.deltaPosition : engine::Vector2{};
    case PointerKind::None: break;
  }
  return {};
}

void InputUtils::GetTouchEscape() {
  if (engine::Application::platform() != engine::RuntimePlatform::Android) return;
  if (!engine::Input::GetKey(engine::KeyCode::Escape)) return;
  // The first callback quits; the second is passed empty, so that answer has no action here.
  UIHooks::OpenChooseTip("True？", 0, CallBack<>([] { engine::Application::Quit(); }), CallBack<>());
}
