#pragma once
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventData.h"

namespace engine {

class Renderer;
class SceneObject;

// Marks a component whose object is picked up by keys instead of tapped (a goods slot): Enter or
// a number key picks it, and the next Enter on another object drags it there through the pointer
// path, so that whatever decides a finger's drop decides this one.
class IKeyDragSource {
public:
  virtual ~IKeyDragSource() = default;
  // False while there is nothing to drag (an empty slot).
  virtual bool CanPickByKeys() const { return true; }
};

// The one owner of keyboard and gamepad focus. A FrameSystem registered after the event system,
// so it reads the keys of the same frame and its own pointer events reach the UI one frame later,
// through the same routing as a finger's.
//
// Candidates are what a tap would reach: every active object with a click or press handler whose
// own centre, raycast as a tap is, reaches that very object (so a modal popup keeps the focus
// inside itself and covered objects take none). While a goods is picked the drop zones (objects
// with a 2D collider that nothing of another panel covers) are candidates as well. They are kept
// in reading order: rows from the top, left to right within a row.
//
// Keys: Tab / Shift+Tab cycle, arrows (d-pad, left stick) go to the nearest candidate in that
// direction, Return / Space (pad A) tap the focused object with a press and a release at its
// centre. Number keys pick the Nth drag source in reading order, shoulders cycle through them;
// with one picked, Return drags it from its centre onto the focused object in the same steps as
// a finger. Escape (pad B) drops the pick; with nothing picked it stays the back key (pad B is
// turned into Escape). Page Up / Page Down, and an arrow with nothing further that way, pan
// through `panButton`.
//
// The ring is hidden as soon as a real pointer event arrives, and shown again by the next focus
// key. Every change of what the ring shows goes through Changed().
class FocusNavigator : public FrameSystem {
public:
  static FocusNavigator& Get();      // the current runtime's, created on first use
  static FocusNavigator* current();  // nullptr if none was created
  ~FocusNavigator() override;

  // The object to tap to pan the scene one step (-1 left, +1 right), or nullptr where the scene
  // does not pan that way. Set by the game.
  std::function<SceneObject*(int direction)> panButton;

  SceneObject* focused() const { return m_focus.get(); }
  SceneObject* picked() const { return m_picked.get(); }
  bool ringVisible() const { return m_visible; }
  // Pointer events of a key press still to be sent (a drag takes several frames).
  bool busy() const { return !m_steps.empty(); }

  // The candidates as a key press would see them now.
  std::vector<SceneObject*> Candidates();
  // Moves the focus to `o` (a candidate or not) and shows the ring; used by key handling only.
  void FocusOn(SceneObject* o);

  void OnInput() override;
  // Draws the ring over everything (after the canvases).
  void DrawRing(Renderer& renderer);

  // The ring's box on screen in window pixels (top-left origin), or an empty rect.
  static Rect ScreenBox(const SceneObject* o);

private:
  enum class Dir { Left, Right, Up, Down };
  // Whether a tap (or, with `zones`, a drop) at the object's centre reaches it.
  bool Reachable(SceneObject* o, bool zones);
  void HandleKeys(InputState& in);
  void Cycle(bool backwards);
  void MoveTowards(Dir d);
  void Activate();
  void PickNth(int n);
  void CyclePick(int step);
  void Pan(int direction);
  void Tap(SceneObject* o);
  void DragTo(SceneObject* from, SceneObject* to);
  // Marks what the ring shows as changed: the one place the screen learns it must be redrawn.
  void Changed();

  Ref<SceneObject> m_focus, m_picked;
  Vector2 m_lastCentre{-1, -1};  // window pixels; where the focus was when it went away
  bool m_visible = false;
  bool m_focusShown = false;  // the focus can be reached where it stands (not covered)
  std::vector<RaycastResult> m_hits;
  std::deque<std::vector<PointerInput>> m_steps;  // one batch per frame
  std::vector<SceneObject*> m_candidates;
  bool m_registered = false;
  uint64_t m_changes = 0;

public:
  // How many times what the ring shows has changed (tests; a redraw-on-change frame loop).
  uint64_t changes() const { return m_changes; }
};

}  // namespace engine
