/*
 * Turns SDL controller events into key presses and releases pushed to InputState. HandleEvent
 * finds the pad by its joystick instance id; buttons go through MapButton and the left stick
 * through Stick, and both end in Key, which drops repeats using the pad's held list. Poll feeds
 * HandleEvent from SDL's queue and does nothing until Start has succeeded. The virtual pad is
 * driven through its own joystick handle, and its presses reach the game only once SDL's events
 * are read.
 */
#include "engine/input/Gamepads.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Buttons without a key here become None, which Key ignores, so callers need not filter.
KeyCode MapButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::PadA;
    case SDL_CONTROLLER_BUTTON_B: return KeyCode::PadB;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::PadRightShoulder;
    default: return KeyCode::None;
  }
}

constexpr int kStickPress = 16384;    // half way
constexpr int kStickRelease = 10923;  // a third

}  // namespace

Gamepads& Gamepads::Get() { return Runtime::Current().Get<Gamepads>(); }

Gamepads* Gamepads::current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->Find<Gamepads>() : nullptr;
}

// Joysticks and controllers are closed while SDL's subsystem is still up, so the quit comes last,
// and only if Start's init succeeded.
Gamepads::~Gamepads() {
  UnplugVirtual();
  for (auto& [id, pad] : m_pads)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  m_pads.clear();
  if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// SDL counts subsystem inits, so the early return keeps one init for the destructor's one quit.
// m_started stays false on failure, and a later call tries again.
bool Gamepads::Start() {
  if (m_started) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warning(std::string("gamepads are not available: ") + SDL_GetError());
    return false;
  }
  m_started = true;
  // Pads already plugged in are announced as added by the next events.
  return true;
}

bool Gamepads::PlugVirtual(std::string& why) {
  if (m_virtual) return true;
  if (!Start()) {
    why = std::string("the gamepad system does not start: ") + SDL_GetError();
    return false;
  }
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    why = std::string("cannot plug in a virtual gamepad: ") + SDL_GetError();
    return false;
  }
  m_virtual = SDL_JoystickOpen(index);
  if (!m_virtual) {
    why = std::string("cannot open the virtual gamepad: ") + SDL_GetError();
    // The device is already attached at this point; without the detach it would stay plugged in
    // with no handle to it. The message is built first, while SDL_GetError still tells of the
    // failed open.
    SDL_JoystickDetachVirtual(index);
    return false;
  }
  return true;
}

bool Gamepads::UnplugVirtual() {
  if (!m_virtual) return false;
  const SDL_JoystickID id = SDL_JoystickInstanceID(m_virtual);
  // Detaching takes a device index, and indexes shift as devices come and go, so the current one
  // is looked up by instance id. The entry in m_pads stays until the removal event is handled.
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  SDL_JoystickClose(m_virtual);
  m_virtual = nullptr;
  return true;
}

void Gamepads::SetVirtualButton(int button, bool down) {
  if (m_virtual) SDL_JoystickSetVirtualButton(m_virtual, button, down ? 1 : 0);
}

// Pushes only changes. The d-pad and the stick share keys, so pushing the stick left while d-pad
// left is held sends no second PadLeft press.
void Gamepads::Key(Pad& pad, KeyCode k, bool down) {
  if (k == KeyCode::None) return;
  const bool isHeld = std::find(pad.held.begin(), pad.held.end(), k) != pad.held.end();
  if (down == isHeld) return;
  if (down) pad.held.push_back(k);
  else std::erase(pad.held, k);
  InputState::Get().Push(KeyInput{k, down});
}

// `state` is the direction now held. With positions 17000, 12000, 10000 the stick presses
// positive, keeps it, then lets go. A jump from 20000 to -20000 changes sign, so it releases
// positive and presses negative in one call; a jump to -12000 only releases.
void Gamepads::Stick(Pad& pad, int& state, int value, KeyCode negative, KeyCode positive) {
  int next = state;
  if (state == 0) {
    if (value <= -kStickPress) next = -1;
    else if (value >= kStickPress) next = 1;
  } else if (std::abs(value) < kStickRelease || (state < 0) != (value < 0)) {
    next = value <= -kStickPress ? -1 : value >= kStickPress ? 1 : 0;
  }
  if (next == state) return;
  if (state != 0) Key(pad, state < 0 ? negative : positive, false);
  state = next;
  if (state != 0) Key(pad, state < 0 ? negative : positive, true);
}

bool Gamepads::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // In this event `which` is a device index; the other controller events carry the instance
      // id, which is why m_pads is keyed by that.
      SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
      if (!c) {
        Log::Warning(std::string("cannot open a gamepad: ") + SDL_GetError());
        return true;
      }
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      // Opening a controller that is already open only raises SDL's reference count, so closing
      // `c` here leaves the stored handle usable.
      if (m_pads.count(id)) {
        SDL_GameControllerClose(c);  // announced twice (present at start and added)
        return true;
      }
      m_pads[id].controller = c;
      const char* name = SDL_GameControllerName(c);
      Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = m_pads.find(e.cdevice.which);
      if (it == m_pads.end()) return true;
      // Whatever it held is let go, or the focus would keep moving for a pad that is gone.
      const std::vector<KeyCode> held = it->second.held;
      // `held` is a copy because Key erases from the pad's own list, which would break a loop
      // running over it.
      for (KeyCode k : held) Key(it->second, k, false);
      if (it->second.controller) SDL_GameControllerClose(it->second.controller);
      m_pads.erase(it);
      Log::Info("gamepad disconnected");
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      auto it = m_pads.find(e.cbutton.which);
      if (it != m_pads.end()) Key(it->second, MapButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      auto it = m_pads.find(e.caxis.which);
      if (it == m_pads.end()) return true;
      Pad& pad = it->second;
      // SDL's Y axis grows downwards, so negative Y is PadUp. Other axes are ignored but still
      // count as handled.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        Stick(pad, pad.stickX, e.caxis.value, KeyCode::PadLeft, KeyCode::PadRight);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        Stick(pad, pad.stickY, e.caxis.value, KeyCode::PadUp, KeyCode::PadDown);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED: return true;
    default: return false;
  }
}

void Gamepads::Poll() {
  if (!m_started) return;
  // Pumping first brings new device state into the queue. The flush below drops every other event
  // too, so a window loop reading the same queue would lose its input.
  SDL_PumpEvents();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) HandleEvent(e);
  // Nothing else reads the queue here; left in it, it would only grow.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

}  // namespace engine
