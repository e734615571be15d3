#pragma once
#include <SDL.h>

#include <map>
#include <string>

#include "engine/input/Input.h"

namespace engine {

// Gamepads through SDL's game controller API, as keys of their own (KeyCode::PadA …) in the
// input state: A, B, the d-pad and the shoulders; the left stick pushed past half way is a d-pad
// press (and let go below a third, so a stick resting near the threshold does not chatter).
// Pads plugged in or out at any time are opened and closed as they come and go; a pad pulled out
// with a button held lets that button go.
class Gamepads {
public:
  // The current runtime's (a service), not started.
  static Gamepads& Get();
  static Gamepads* current();
  ~Gamepads();

  // Starts SDL's game controller system once; false (and a warning in the log) when it cannot.
  bool Start();
  bool started() const { return m_started; }

  // One SDL event: true if it was a controller's, which then is handled.
  bool HandleEvent(const SDL_Event& e);
  // Where no one else reads SDL's event queue (headless): takes the controllers' events from it
  // and drops the rest.
  void Poll();

  int connected() const { return static_cast<int>(m_pads.size()); }

  // A pad of SDL's virtual joystick driver, for scripts and tests: plugged in (false, with `why`,
  // when it cannot be), its buttons set, pulled out. It comes to the game through the same events
  // as a real one, and goes when the pads stop.
  bool PlugVirtual(std::string& why);
  bool UnplugVirtual();
  bool virtualPlugged() const { return m_virtual != nullptr; }
  void SetVirtualButton(int button, bool down);

private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    int stickX = 0, stickY = 0;  // -1, 0, +1: which way the left stick holds a d-pad press
    std::vector<KeyCode> held;
  };
  void Key(Pad& pad, KeyCode k, bool down);
  void Stick(Pad& pad, int& state, int value, KeyCode negative, KeyCode positive);

  std::map<SDL_JoystickID, Pad> m_pads;
  SDL_Joystick* m_virtual = nullptr;
  bool m_started = false;
};

}  // namespace engine
