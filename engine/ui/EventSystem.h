#pragma once
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventData.h"

namespace engine {

class SceneObject;
class Canvas;

// Routes the frame's pointer input to the UI (a FrameSystem of the runtime, registered right after
// InputState so it reads this frame's events). For each pointer event, in arrival order:
//  - the raycaster finds what is under the pointer; only the top-most hit counts, so a
//    full-screen raycast target blocks everything beneath it, handler or not;
//  - each event goes to the first object from that hit up through its ancestors that has an
//    enabled component implementing the event's handler;
//  - press: PointerDown to the first down handler; the click handler and the drag handler are
//    chosen at the same moment from the same hit;
//  - move: enter/exit as the innermost object under the pointer changes; once the pointer is
//    more than the drag threshold from where it was pressed, BeginDrag and then Drag go to the
//    drag handler, and the click is off for this press (a drag never ends in a click). If the
//    press went to a different object than the drag, it gets its PointerUp at that moment;
//  - release: PointerUp to the pressed object; Click to the click handler chosen at the press
//    if the release hit leads to the same handler and no drag happened; else, after a drag,
//    Drop to the first drop handler under the pointer; then EndDrag;
//  - wheel: Scroll to the first scroll handler under the pointer.
// Handlers may destroy or deactivate anything, including the objects being routed to: every
// object is held by weak reference and re-checked before each call.
//
// Drag threshold: pixelDragThreshold (10) screen pixels on a screen whose shorter side is 640
// pixels, scaled with the shorter side on bigger screens (≈ 17 px at 1080p), so that the same
// finger wobble is tolerated on a dense phone screen as on the reference one.
class EventSystem : public FrameSystem {
public:
  EventSystem();
  ~EventSystem() override;

  static EventSystem& Get();      // the current runtime's, created (and registered) on first use
  static EventSystem* current();  // nullptr if none was created

  bool sendEvents = true;
  float pixelDragThreshold = 10;
  float doubleClickTime = 0.3f;  // seconds between presses that count up clickCount
  // A wheel notch scrolls this many canvas units (ScrollRect multiplies by its sensitivity).
  float scrollDeltaPerNotch = 20;
  float DragThresholdPixels() const;

  // Every hit at a screen point (bottom-left origin), top-most first, over all root canvases
  // that have an enabled GraphicRaycaster. The returned list is reused by the next call.
  const std::vector<RaycastResult>& RaycastAll(Vector2 screenPosition);
  void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& out);
  // The same through one canvas only.
  void RaycastCanvas(const Canvas* canvas, Vector2 screenPosition, std::vector<RaycastResult>& out);

  // Whether the pointer (-1 or 0: the mouse; else a finger id) is over a UI object now. A finger
  // that has lifted is over nothing.
  bool IsPointerOverGameObject(int pointerId = -1);

  // The state of a pointer, or nullptr if it never appeared.
  PointerEventData* GetPointerData(int pointerId);

  // Routes one raw event at once (tests and tools; the frame path calls it for each event).
  void ProcessPointer(const PointerInput& p);

  void OnInput() override;

private:
  struct Pointer {
    PointerEventData data;
    bool down = false;
  };
  Pointer& PointerFor(int id);
  void UpdateRaycast(Pointer& p);
  void EnterExit(PointerEventData& data, SceneObject* newEnter);
  void Press(Pointer& p, SceneObject* go);
  void Drag(Pointer& p);
  void Release(Pointer& p, SceneObject* go);

  std::vector<std::unique_ptr<Pointer>> m_pointers;
  std::vector<RaycastResult> m_hits;
  std::vector<Canvas*> m_canvases;
  bool m_registered = false;
};

// Calls `fn(handler)` on every enabled component of `go` implementing T. Returns whether any did.
template <class T, class F>
bool ExecuteOn(SceneObject* go, F&& fn);
// The first object from `go` up through its ancestors with an enabled component implementing T.
template <class T>
SceneObject* GetEventHandler(SceneObject* go);

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class T, class F>
bool ExecuteOn(SceneObject* go, F&& fn) {
  if (!go) return false;
  Ref<SceneObject> keep(go);
  bool any = false;
  // By index, and re-checked each step: a handler may add or remove components.
  for (size_t i = 0; keep && i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (T* h = dynamic_cast<T*>(c)) {
      fn(*h);
      any = true;
    }
  }
  return any;
}

template <class T>
SceneObject* GetEventHandler(SceneObject* go) {
  for (SceneObject* o = go; o; o = o->parent())
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<T*>(c.get())) return o;
  return nullptr;
}

}  // namespace engine
