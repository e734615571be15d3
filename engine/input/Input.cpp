/*
 * Collects pushed pointer and key events and turns them, at each OnInput, into the state that the
 * queries read. Push only appends to pending lists. OnInput takes these over and resets what lasts
 * one frame (presses, releases, deltas), while held keys, the held button and live touches carry
 * on. Positions arrive with y down and are stored with y up.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <string_view>

#include "engine/platform/Application.h"

namespace engine {

InputState& InputState::Get() {
  Runtime& rt = Runtime::Current();
  if (InputState* s = rt.Find<InputState>()) return *s;
  InputState& s = rt.Put(std::make_unique<InputState>());
  rt.AddSystem(&s);
  return s;
}

InputState::~InputState() {
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->RemoveSystem(this);
}

bool InputState::GetKeyDown(KeyCode k) const {
  return std::find(m_keysDown.begin(), m_keysDown.end(), k) != m_keysDown.end();
}

bool InputState::GetKey(KeyCode k) const {
  return std::find(m_keysHeld.begin(), m_keysHeld.end(), k) != m_keysHeld.end();
}

bool InputState::GetKeyDownShifted(KeyCode k) const {
  return std::find(m_keysDownShifted.begin(), m_keysDownShifted.end(), k) != m_keysDownShifted.end();
}

// Only the press is removed; GetKey still reports the key as held.
void InputState::ConsumeKeyDown(KeyCode k) {
  std::erase(m_keysDown, k);
  std::erase(m_keysDownShifted, k);
}

// Lasts until the next OnInput and does not mark the key as held or shifted.
void InputState::AddKeyDown(KeyCode k) {
  if (!GetKeyDown(k)) m_keysDown.push_back(k);
}

Touch* InputState::FindTouch(int id) {
  for (Touch& t : m_touches)
    if (t.fingerId == id) return &t;
  return nullptr;
}

float InputState::GetAxis(const char* name) const {
  const std::string_view n(name ? name : "");
  if (n == "Mouse X") return m_mouseDelta.x * 0.1f;
  if (n == "Mouse Y") return m_mouseDelta.y * 0.1f;
  return 0;
}

void InputState::OnInput() {
  // After the swap, events pushed during this frame land in m_pending and wait for the next one.
  m_frame.swap(m_pending);
  m_pending.clear();
  m_mouseDown = m_mouseUp = false;
  m_mouseDelta = m_scroll = {};
  // Touches that ended last frame go; the others stand still until an event moves them.
  std::erase_if(m_touches,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : m_touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // With a height of 640, a pointer at y 100 is stored at y 540.
  const int h = Application::screenHeight() > 0 ? Application::screenHeight() : screenHeight;
  for (const PointerInput& p : m_frame) {
    const Vector2 flipped{p.screen.x, static_cast<float>(h) - p.screen.y};
    if (p.id == 0) {
      // A press at a new place is a jump, not a movement, so Down moves the position without
      // adding to the delta.
      if (p.type != PointerInput::Type::Down) m_mouseDelta += flipped - m_mouse;
      m_mouse = flipped;
    }
    Touch* t = FindTouch(p.id);
    switch (p.type) {
      case PointerInput::Type::Down:
        if (p.id == 0) {
          m_mouseHeld = true;
          m_mouseDown = true;
        }
        // A second Down for a listed finger restarts its entry, so an id is never listed twice.
        if (!t) t = &m_touches.emplace_back();
        *t = Touch{p.id, flipped, {}, TouchPhase::Began};
        break;
      case PointerInput::Type::Up:
        if (p.id == 0) {
          m_mouseHeld = false;
          m_mouseUp = true;
        }
        if (t) {
          t->deltaPosition += flipped - t->position;
          t->position = flipped;
          t->phase = TouchPhase::Ended;
        }
        break;
      case PointerInput::Type::Move:
        if (t && t->phase != TouchPhase::Ended) {
          t->deltaPosition += flipped - t->position;
          t->position = flipped;
          // A touch that began this frame stays Began even if it also moved, so readers do not
          // miss its start; the movement is still in deltaPosition.
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      case PointerInput::Type::Scroll: m_scroll += p.scrollDelta; break;
    }
  }
  m_keysDown.clear();
  m_keysDownShifted.clear();
  // Arrival order matters: a key pressed and released within one frame shows in GetKeyDown but not
  // in GetKey.
  for (const KeyInput& k : m_pendingKeys) {
    if (k.down) {
      m_keysDown.push_back(k.key);
      if (k.shift) m_keysDownShifted.push_back(k.key);
      if (!GetKey(k.key)) m_keysHeld.push_back(k.key);
    } else {
      std::erase(m_keysHeld, k.key);
    }
  }
  m_pendingKeys.clear();
}

}  // namespace engine
