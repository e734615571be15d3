#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

enum class KeyCode : uint8_t {
  None,
  Escape,
  F11,
  Return,
  Space,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  // Gamepad buttons (SDL's game controller layout), reported as keys of their own.
  PadA,
  PadB,
  PadLeft,
  PadRight,
  PadUp,
  PadDown,
  PadLeftShoulder,
  PadRightShoulder,
};

// One raw pointer happening, in window pixels (origin top-left, y down), as a backend or the
// automation runner reports it. Mouse button 0 and touches use the same path; `id` tells
// fingers apart (the mouse is id 0). Scroll is the mouse wheel at the pointer: scrollDelta in
// wheel notches, y > 0 away from the user (SDL's sign).
struct PointerInput {
  enum class Type : uint8_t { Down, Move, Up, Scroll };
  Type type;
  int id = 0;
  Vector2 screen;
  Vector2 scrollDelta{};
  // Made by the focus navigator for a key press (Enter on a focused object): handled exactly as
  // any other pointer event, but not taken as a sign that the player went back to the mouse.
  bool fromKeys = false;
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse while its button is down) as the frame sees it; positions in screen
// coordinates (origin bottom-left, like mousePosition).
struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

struct KeyInput {
  KeyCode key;
  bool down;
  bool shift = false;  // a Shift key was held when this key went down
};

// Input for the current frame. Backends and the automation runner Push events between frames;
// at the input step of the next frame they become this frame's state, in arrival order, and the
// event system routes the pointer events to the UI. Queries follow the engine's Input API.
class InputState : public FrameSystem {
public:
  static InputState& Get();  // the current runtime's (created and registered on first use)
  ~InputState() override;

  void Push(const PointerInput& p) { m_pending.push_back(p); }
  void Push(const KeyInput& k) { m_pendingKeys.push_back(k); }

  // Pointer events of this frame, in arrival order (read by the event system).
  const std::vector<PointerInput>& framePointers() const { return m_frame; }

  bool GetMouseButton(int button) const { return button == 0 && m_mouseHeld; }
  bool GetMouseButtonDown(int button) const { return button == 0 && m_mouseDown; }
  bool GetMouseButtonUp(int button) const { return button == 0 && m_mouseUp; }
  Vector2 mousePosition() const { return m_mouse; }    // screen pixels, origin bottom-left as the engine reports it
  Vector2 mouseDelta() const { return m_mouseDelta; }  // screen pixels moved this frame, y up
  Vector2 mouseScrollDelta() const { return m_scroll; }
  // "Mouse X" / "Mouse Y": the mouse movement of this frame × 0.1 (the engine's default mouse
  // sensitivity); anything else 0.
  float GetAxis(const char* name) const;
  // Pointers down this frame (fingers, and the mouse while pressed), in the order they went down.
  // A touch that ended stays listed for the frame it ended in (phase Ended).
  int touchCount() const { return static_cast<int>(m_touches.size()); }
  Touch GetTouch(int index) const { return index >= 0 && index < touchCount() ? m_touches[index] : Touch{}; }
  bool GetKeyDown(KeyCode k) const;
  bool GetKey(KeyCode k) const;
  // Whether a Shift key was held when `k` went down this frame.
  bool GetKeyDownShifted(KeyCode k) const;
  // Takes a key press of this frame away from everyone after the caller (the focus navigator
  // uses Escape to drop a picked goods, which must then not also be the back key).
  void ConsumeKeyDown(KeyCode k);
  // Adds a press of `k` to this frame, as if it had arrived with the frame's input (a gamepad's
  // B button is the back key for whoever reads Escape).
  void AddKeyDown(KeyCode k);

  void OnInput() override;

  // Screen height used to flip y when no backend has set one through Application::SetScreenSize.
  int screenHeight = 640;

private:
  Touch* FindTouch(int id);
  std::vector<PointerInput> m_pending, m_frame;
  std::vector<KeyInput> m_pendingKeys;
  std::vector<KeyCode> m_keysDown, m_keysHeld, m_keysDownShifted;
  std::vector<Touch> m_touches;
  Vector2 m_mouse{}, m_mouseDelta{}, m_scroll{};
  bool m_mouseHeld = false, m_mouseDown = false, m_mouseUp = false;
};

// Static spelling used by game code.
struct Input {
  static bool GetMouseButton(int b) { return InputState::Get().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return InputState::Get().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return InputState::Get().GetMouseButtonUp(b); }
  static Vector3 mousePosition() { return InputState::Get().mousePosition(); }
  static int touchCount() { return InputState::Get().touchCount(); }
  static Touch GetTouch(int i) { return InputState::Get().GetTouch(i); }
  static float GetAxis(const char* name) { return InputState::Get().GetAxis(name); }
  static Vector2 mouseScrollDelta() { return InputState::Get().mouseScrollDelta(); }
  static bool GetKeyDown(KeyCode k) { return InputState::Get().GetKeyDown(k); }
  static bool GetKey(KeyCode k) { return InputState::Get().GetKey(k); }
};

}  // namespace engine
