#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

InputState& InputState::Get() {
  Runtime& rt = Runtime::Current();
  if (InputState* s = rt.Find<InputState>()) return *s;
  InputState& s = rt.Put(std::make_unique<InputState>());
  rt.AddSystem(&s);
  return s;
}

bool InputState::GetKeyDown(KeyCode k) const {
  return std::find(m_keysDown.begin(), m_keysDown.end(), k) != m_keysDown.end();
}

bool InputState::GetKey(KeyCode k) const {
  return std::find(m_keysHeld.begin(), m_keysHeld.end(), k) != m_keysHeld.end();
}

void InputState::OnInput() {
  m_frame.swap(m_pending);
  m_pending.clear();
  m_mouseDown = m_mouseUp = false;
  for (const PointerInput& p : m_frame) {
    const Vector2 flipped{p.screen.x, static_cast<float>(screenHeight) - p.screen.y};
    if (p.id == 0) m_mouse = flipped;
    switch (p.type) {
      case PointerInput::Type::Down:
        if (p.id == 0) {
          m_mouseHeld = true;
          m_mouseDown = true;
        }
        if (std::find(m_touches.begin(), m_touches.end(), p.id) == m_touches.end()) m_touches.push_back(p.id);
        break;
      case PointerInput::Type::Up:
        if (p.id == 0) {
          m_mouseHeld = false;
          m_mouseUp = true;
        }
        std::erase(m_touches, p.id);
        break;
      case PointerInput::Type::Move: break;
    }
  }
  m_keysDown.clear();
  for (const KeyInput& k : m_pendingKeys) {
    if (k.down) {
      m_keysDown.push_back(k.key);
      if (!GetKey(k.key)) m_keysHeld.push_back(k.key);
    } else {
      std::erase(m_keysHeld, k.key);
    }
  }
  m_pendingKeys.clear();
}

}  // namespace engine
