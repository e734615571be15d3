#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

enum class KeyCode : uint8_t { None, Escape, F11, Return, Space, Backspace };

// One raw pointer happening, in screen pixels (origin top-left, y down), as a backend or the
// automation runner reports it. Mouse button 0 and touches use the same path; `id` tells
// fingers apart (the mouse is id 0).
struct PointerInput {
  enum class Type : uint8_t { Down, Move, Up };
  Type type;
  int id = 0;
  Vector2 screen;
};

struct KeyInput {
  KeyCode key;
  bool down;
};

// Input for the current frame. Backends and the automation runner Push events between frames;
// at the input step of the next frame they become this frame's state, in arrival order, and the
// event system routes the pointer events to the UI. Queries follow the engine's Input API.
class InputState : public FrameSystem {
public:
  static InputState& Get();  // the current runtime's (created and registered on first use)

  void Push(const PointerInput& p) { m_pending.push_back(p); }
  void Push(const KeyInput& k) { m_pendingKeys.push_back(k); }

  // Pointer events of this frame, in arrival order (read by the event system).
  const std::vector<PointerInput>& framePointers() const { return m_frame; }

  bool GetMouseButton(int button) const { return button == 0 && m_mouseHeld; }
  bool GetMouseButtonDown(int button) const { return button == 0 && m_mouseDown; }
  bool GetMouseButtonUp(int button) const { return button == 0 && m_mouseUp; }
  Vector2 mousePosition() const { return m_mouse; }  // screen pixels, origin bottom-left as the engine reports it
  int touchCount() const { return static_cast<int>(m_touches.size()); }
  bool GetKeyDown(KeyCode k) const;
  bool GetKey(KeyCode k) const;

  void OnInput() override;

  // Screen height, needed to flip y for mousePosition; set by the backend.
  int screenHeight = 640;

private:
  std::vector<PointerInput> m_pending, m_frame;
  std::vector<KeyInput> m_pendingKeys;
  std::vector<KeyCode> m_keysDown, m_keysHeld;
  std::vector<int> m_touches;
  Vector2 m_mouse{};
  bool m_mouseHeld = false, m_mouseDown = false, m_mouseUp = false;
};

// Static spelling used by game code.
struct Input {
  static bool GetMouseButton(int b) { return InputState::Get().GetMouseButton(b); }
  static bool GetMouseButtonDown(int b) { return InputState::Get().GetMouseButtonDown(b); }
  static bool GetMouseButtonUp(int b) { return InputState::Get().GetMouseButtonUp(b); }
  static Vector3 mousePosition() { return InputState::Get().mousePosition(); }
  static int touchCount() { return InputState::Get().touchCount(); }
  static bool GetKeyDown(KeyCode k) { return InputState::Get().GetKeyDown(k); }
  static bool GetKey(KeyCode k) { return InputState::Get().GetKey(k); }
};

}  // namespace engine
