#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Graphic;
class Camera;

// One hit of the raycaster. Screen positions are in screen coordinates (bottom-left origin).
struct RaycastResult {
  Ref<SceneObject> gameObject;
  Ref<Graphic> graphic;
  Vector3 worldPosition{};
  Vector2 screenPosition{};
  int sortingOrder = 0;  // of the canvas
  int depth = 0;         // drawing order over all canvases; higher is drawn later (on top)
  bool isValid() const { return static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult{}; }
};

// The state of one pointer (the mouse, or one finger) as the event system routes it. One object
// per pointer id lives for the whole run, so handlers must not keep it beyond their call.
// Positions are screen coordinates: origin at the bottom-left, y up, as Input::mousePosition.
class PointerEventData {
public:
  enum class InputButton { Left = 0, Right = 1, Middle = 2 };

  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position{};
  Vector2 delta{};          // since the previous event of this pointer
  Vector2 pressPosition{};  // where the current press began
  Vector2 scrollDelta{};    // wheel movement of a scroll event (y > 0: away from the user)
  int clickCount = 0;
  float clickTime = 0;  // real time of the last press, seconds since start-up
  bool eligibleForClick = false;
  bool dragging = false;
  // Drags start only once the pointer has moved past the event system's threshold; a handler of
  // InitializePotentialDrag may switch that off (sliders follow the pointer at once).
  bool useDragThreshold = true;

  Ref<SceneObject> pointerEnter;     // innermost object the pointer is over
  Ref<SceneObject> pointerPress;     // object that received the press (or will get the click)
  Ref<SceneObject> rawPointerPress;  // object hit by the press, whether it handles it or not
  Ref<SceneObject> pointerClick;     // click handler chosen at the press
  Ref<SceneObject> pointerDrag;      // drag handler chosen at the press
  Ref<SceneObject> lastPress;
  std::vector<Ref<SceneObject>> hovered;  // pointerEnter and the ancestors that received enter

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // Camera of the canvas that was hit (nullptr: the default view).
  Camera* enterEventCamera() const;
  Camera* pressEventCamera() const;

  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
  // A handler that has dealt with the event may mark it; nothing in the engine reads it.
  void Use() { m_used = true; }
  bool used() const { return m_used; }
  void Reset() { m_used = false; }

private:
  bool m_used = false;
};

// Handler interfaces. A component receives an event by deriving from the interface; the event
// system calls every enabled component of the chosen object that implements it.
struct IEventSystemHandler {
  virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
