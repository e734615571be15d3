/*
 * Turns raw pointer events into handler calls on scene objects. OnInput passes the frame's events
 * one at a time to ProcessPointer, which flips the position, raycasts there and then calls
 * EnterExit, Press, Drag or Release by event type. What must last between events sits in one
 * Pointer per id: Press records the targets of the press, click and drag, and Drag and Release use
 * and clear them. The raycasts share scratch lists, so their results hold only until the next one.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

Camera* PointerEventData::enterEventCamera() const { return CameraFor(pointerCurrentRaycast.gameObject.get()); }
Camera* PointerEventData::pressEventCamera() const { return CameraFor(pointerPressRaycast.gameObject.get()); }

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
  if (Runtime* rt = Runtime::CurrentOrNull(); rt && m_registered) rt->RemoveSystem(this);
}

EventSystem& EventSystem::Get() {
  Runtime& rt = Runtime::Current();
  if (EventSystem* es = rt.Find<EventSystem>()) return *es;
  InputState::Get();  // input first: the event system reads what the input step produced
  EventSystem& es = rt.Put(std::make_unique<EventSystem>());
  rt.AddSystem(&es);
  // Set only here, so an instance built any other way does not try to unregister itself when
  // destroyed.
  es.m_registered = true;
  return es;
}

EventSystem* EventSystem::current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->Find<EventSystem>() : nullptr;
}

float EventSystem::DragThresholdPixels() const {
  const Vector2 s = ScreenPixelSize();
  const float shortSide = std::fmin(s.x, s.y);
  // The scale never drops below 1: a 1280 pixel short side gives 10 * 2 = 20 pixels, while 480
  // would give 0.75 and stays at 10.
  return pixelDragThreshold * std::fmax(1.f, shortSide / 640.f);
}

// --- raycasting ------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  const Vector2 size = ScreenPixelSize();
  Canvas::RootCanvases(m_canvases, size);
  // One variable serves the whole loop, because a hit's depth is a drawing order over all
  // canvases, not within one.
  int depth = 0;
  for (Canvas* c : m_canvases)
    if (auto* r = c->GetComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled())
      r->Raycast(screen, size, out, depth);
  // Canvases come in drawing order and each lists its hits bottom first.
  std::reverse(out.begin(), out.end());
}

// The list returned is also the one UpdateRaycast fills, so routing the next pointer event
// overwrites it as well.
const std::vector<RaycastResult>& EventSystem::RaycastAll(Vector2 screen) {
  RaycastAll(screen, m_hits);
  return m_hits;
}

void EventSystem::RaycastCanvas(const Canvas* canvas, Vector2 screen, std::vector<RaycastResult>& out) {
  out.clear();
  if (!canvas || !canvas->isActiveAndEnabled()) return;
  if (auto* r = canvas->GetComponent<GraphicRaycaster>(); r && r->isActiveAndEnabled()) r->Raycast(screen, out);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  if (pointerId < 0) pointerId = 0;
  for (auto& p : m_pointers)
    if (p->data.pointerId == pointerId) {
      // A lifted finger keeps its last position, which could still hit something; the mouse hovers
      // without a button, so it skips this test.
      if (pointerId != 0 && !p->down) return false;
      // Casts again instead of using the stored hit, since objects may have moved or closed since
      // the pointer's last event.
      return !RaycastAll(p->data.position).empty();
    }
  return false;
}

PointerEventData* EventSystem::GetPointerData(int pointerId) {
  for (auto& p : m_pointers)
    if (p->data.pointerId == pointerId) return &p->data;
  return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  for (auto& p : m_pointers)
    if (p->data.pointerId == id) return *p;
  // Each Pointer is allocated separately, so references to it stay good when a new id makes the
  // vector grow.
  auto& p = m_pointers.emplace_back(std::make_unique<Pointer>());
  p->data.pointerId = id;
  return *p;
}

void EventSystem::UpdateRaycast(Pointer& p) {
  RaycastAll(p.data.position, m_hits);
  // Cleared on a miss, or the object hit by the previous event would still count as under the
  // pointer.
  if (m_hits.empty()) p.data.pointerCurrentRaycast.Clear();
  else p.data.pointerCurrentRaycast = m_hits.front();
}

// --- routing ---------------------------------------------------------------------------------

void EventSystem::OnInput() {
  if (!sendEvents) return;
  const std::vector<PointerInput>& events = InputState::Get().framePointers();
  for (size_t i = 0; i < events.size(); ++i) ProcessPointer(events[i]);
}

void EventSystem::ProcessPointer(const PointerInput& in) {
  // With multi-touch off only the first finger down counts, as on a phone.
  if (!Application::multiTouchEnabled()) {
    // With finger 1 down, a press of finger 2 finds otherDown set and thisDown not, and is
    // dropped, as are its later moves and release. A pointer that is already down passes, so
    // presses begun before multi-touch was switched off can still finish.
    bool otherDown = false, thisDown = false;
    for (auto& p : m_pointers) {
      if (!p->down) continue;
      if (p->data.pointerId == in.id) thisDown = true;
      else otherDown = true;
    }
    if (otherDown && !thisDown && in.type != PointerInput::Type::Scroll) return;
  }

  Pointer& p = PointerFor(in.id);
  PointerEventData& d = p.data;
  const Vector2 size = ScreenPixelSize();
  // Raw input measures y from the top: on a screen 1080 high, 100 becomes 980.
  const Vector2 screen{in.screen.x, size.y - in.screen.y};
  d.Reset();
  // Must come before the position is overwritten. A press gets no delta, as a finger may land far
  // from where it last lifted.
  d.delta = in.type == PointerInput::Type::Down ? Vector2{} : screen - d.position;
  d.position = screen;
  d.scrollDelta = {};
  UpdateRaycast(p);
  SceneObject* over = d.pointerCurrentRaycast.gameObject.get();

  switch (in.type) {
    case PointerInput::Type::Down:
      if (p.down) Release(p, over);  // a lost release: finish the old press before the new one
      // Enter goes out before the press; for a touch this is the first chance, as it does not
      // hover.
      EnterExit(d, over);
      Press(p, over);
      break;
    case PointerInput::Type::Move:
      // Touches do not hover; a finger only moves while it is down.
      if (in.id == 0 || p.down) EnterExit(d, over);
      if (p.down) Drag(p);
      break;
    case PointerInput::Type::Up:
      // A release whose press was never routed, for example one dropped by the multi-touch rule,
      // has nothing to finish.
      if (!p.down) break;
      Release(p, over);
      // A lifted finger is over nothing; the mouse stays where it is.
      EnterExit(d, in.id == 0 ? d.pointerCurrentRaycast.gameObject.get() : nullptr);
      break;
    case PointerInput::Type::Scroll:
      d.scrollDelta = in.scrollDelta * scrollDeltaPerNotch;
      EnterExit(d, over);
      if (SceneObject* h = GetEventHandler<IScrollHandler>(over))
        ExecuteOn<IScrollHandler>(h, [&](IScrollHandler& x) { x.OnScroll(d); });
      break;
  }
}

namespace {
// The nearest object that is an ancestor of both, where an object counts as its own ancestor;
// nullptr if they share no tree.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
  if (!a || !b) return nullptr;
  for (SceneObject* x = a; x; x = x->parent())
    for (SceneObject* y = b; y; y = y->parent())
      if (x == y) return x;
  return nullptr;
}
}  // namespace

// Moves the hover from the old object to the new one, leaving shared ancestors alone: going from
// button A to button B in one panel exits A and enters B, and the panel hears nothing. If the old
// object has been destroyed, the surviving hovered objects are exited and the whole new chain is
// entered.
void EventSystem::EnterExit(PointerEventData& d, SceneObject* newEnter) {
  if (!newEnter || !d.pointerEnter) {
    // Exit everything hovered; copy first, an exit handler may move the pointer on.
    for (size_t i = 0; i < d.hovered.size(); ++i)
      if (SceneObject* h = d.hovered[i].get())
        ExecuteOn<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    d.hovered.clear();
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  if (d.pointerEnter.get() == newEnter) return;
  SceneObject* common = CommonRoot(d.pointerEnter.get(), newEnter);
  for (SceneObject* t = d.pointerEnter.get(); t && t != common;) {
    // The parent is taken before the call, since the handler may destroy or re-parent this object.
    Ref<SceneObject> next(t->parent());
    ExecuteOn<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
    std::erase_if(d.hovered, [t](const Ref<SceneObject>& r) { return !r || r.get() == t; });
    t = next.get();
  }
  d.pointerEnter = newEnter;
  Ref<SceneObject> target(newEnter);
  for (SceneObject* t = newEnter; t && t != common;) {
    Ref<SceneObject> next(t->parent());
    ExecuteOn<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
    d.hovered.emplace_back(t);
    t = next.get();
  }
}

void EventSystem::Press(Pointer& p, SceneObject* go) {
  PointerEventData& d = p.data;
  p.down = true;
  d.eligibleForClick = true;
  d.dragging = false;
  // Restored for each press, before OnInitializePotentialDrag below gets its chance to switch it
  // off.
  d.useDragThreshold = true;
  d.delta = {};
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;

  Ref<SceneObject> hit(go);
  Ref<SceneObject> downHandler(GetEventHandler<IPointerDownHandler>(go));
  const bool hadDownHandler = static_cast<bool>(downHandler);
  if (hadDownHandler)
    ExecuteOn<IPointerDownHandler>(downHandler.get(), [&](IPointerDownHandler& x) { x.OnPointerDown(d); });
  // The down handler may have destroyed anything; only weak references are read from here on.
  SceneObject* click = hit ? GetEventHandler<IPointerClickHandler>(hit.get()) : nullptr;
  // Without a down handler the click handler counts as pressed, so it still gets its PointerUp and
  // its repeated presses are counted.
  SceneObject* pressed = hadDownHandler ? downHandler.get() : click;

  const float now = Time::realtimeSinceStartup();
  // The time is measured from the previous press, not the first: with a limit of 0.3, presses at
  // 10.0, 10.2 and 10.4 seconds count 1, 2, 3.
  if (pressed && d.lastPress.get() == pressed && now - d.clickTime < doubleClickTime) ++d.clickCount;
  else d.clickCount = 1;
  d.clickTime = now;

  d.pointerPress = pressed;
  d.rawPointerPress = hit.get();
  d.pointerClick = click;
  d.pointerDrag = hit ? GetEventHandler<IDragHandler>(hit.get()) : nullptr;
  if (SceneObject* drag = d.pointerDrag.get())
    ExecuteOn<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& x) { x.OnInitializePotentialDrag(d); });
}

void EventSystem::Drag(Pointer& p) {
  PointerEventData& d = p.data;
  // With no drag handler the press keeps its click however far the pointer strays, provided it is
  // released over the same click handler.
  if (!d.pointerDrag) return;
  if (!d.dragging) {
    // Straight distance from the press point, not path length: 6 pixels out and 6 back is 0.
    const float moved = Vector2::Distance(d.position, d.pressPosition);
    if (d.useDragThreshold && moved < DragThresholdPixels()) return;
    d.dragging = true;
    d.eligibleForClick = false;
    if (SceneObject* drag = d.pointerDrag.get())
      ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& x) { x.OnBeginDrag(d); });
    // A press taken by another object than the drag ends now (a button inside a scroll view
    // lets go of its pressed look when the view starts to scroll).
    if (d.pointerPress && d.pointerPress != d.pointerDrag) {
      if (SceneObject* pressed = d.pointerPress.get())
        ExecuteOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& x) { x.OnPointerUp(d); });
      // Recorded here because Release will find pointerPress already empty, which also spares the
      // object a second PointerUp.
      d.lastPress = d.pointerPress;
      d.pointerPress = nullptr;
      d.rawPointerPress = nullptr;
    }
  }
  // The event that begins the drag also delivers the first OnDrag. The target is read again, as
  // OnBeginDrag may have destroyed it.
  if (SceneObject* drag = d.pointerDrag.get()) ExecuteOn<IDragHandler>(drag, [&](IDragHandler& x) { x.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, SceneObject* go) {
  PointerEventData& d = p.data;
  // Cleared before any handler runs, so IsPointerOverGameObject already answers false for this
  // finger inside them.
  p.down = false;
  Ref<SceneObject> over(go);
  if (SceneObject* pressed = d.pointerPress.get())
    ExecuteOn<IPointerUpHandler>(pressed, [&](IPointerUpHandler& x) { x.OnPointerUp(d); });
  // Looked up after OnPointerUp, so a click handler disabled there gets no click. Releasing over a
  // button's label still leads up to the button.
  SceneObject* clickHere = over ? GetEventHandler<IPointerClickHandler>(over.get()) : nullptr;
  if (d.eligibleForClick && d.pointerClick && d.pointerClick.get() == clickHere) {
    ExecuteOn<IPointerClickHandler>(clickHere, [&](IPointerClickHandler& x) { x.OnPointerClick(d); });
  } else if (d.dragging && d.pointerDrag) {
    if (SceneObject* drop = over ? GetEventHandler<IDropHandler>(over.get()) : nullptr)
      ExecuteOn<IDropHandler>(drop, [&](IDropHandler& x) { x.OnDrop(d); });
  }
  d.eligibleForClick = false;
  if (d.pointerPress) d.lastPress = d.pointerPress;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerClick = nullptr;
  // EndDrag follows the drop, and the drag fields are cleared only afterwards, so both handlers
  // can still read pointerDrag. A press that never became a drag gets no EndDrag.
  if (d.dragging)
    if (SceneObject* drag = d.pointerDrag.get())
      ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler& x) { x.OnEndDrag(d); });
  d.dragging = false;
  d.pointerDrag = nullptr;
}

}  // namespace engine
