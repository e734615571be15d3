/*
 * Feeds a virtual SDL joystick into Gamepads and checks the key state that InputState then
 * reports. Each helper that changes the pad ends with Frame, which polls Gamepads before the
 * runtime runs its frame, so a check right after a helper sees the result of that one change. Plug
 * must come before Button or StickX, because both write to the open joystick handle.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Gamepads.h"

using namespace engine;

namespace {

// SDL's virtual joystick stands in for a pad plugged into the machine.
class GamepadsTest : public ::testing::Test {
protected:
  // Without a controller system the test body is skipped; TearDown still runs and finds joy null.
  void SetUp() override {
    if (!Gamepads::Get().Start()) GTEST_SKIP() << "no game controller system: " << SDL_GetError();
  }
  void TearDown() override {
    if (joy) Unplug();
  }
  void Plug() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    Frame();
  }
  void Unplug() {
    // SDL detaches a virtual device by its current index, not by its instance ID, so the ID is
    // read while the handle is open and then looked up in the device list.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joy);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    SDL_JoystickClose(joy);
    joy = nullptr;
    Frame();
  }
  void Frame() {
    Gamepads::Get().Poll();
    rt.RunFrame(1.0 / 60);
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joy, b, down ? 1 : 0);
    Frame();
  }
  void StickX(int value) {
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(value));
    Frame();
  }
  bool Held(KeyCode k) { return InputState::Get().GetKey(k); }
  bool Pressed(KeyCode k) { return InputState::Get().GetKeyDown(k); }

  Runtime rt;
  SDL_Joystick* joy = nullptr;
};

TEST_F(GamepadsTest, ButtonsArriveAsPadKeysAndAPadPulledOutLetsGo) {
  Plug();
  EXPECT_EQ(Gamepads::Get().connected(), 1);
  struct Case {
    SDL_GameControllerButton button;
    KeyCode key;
  };
  const Case cases[] = {{SDL_CONTROLLER_BUTTON_A, KeyCode::PadA},
                        {SDL_CONTROLLER_BUTTON_B, KeyCode::PadB},
                        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::PadLeft},
                        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::PadDown},
                        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::PadRightShoulder}};
  for (const Case& c : cases) {
    Button(c.button, true);
    EXPECT_TRUE(Pressed(c.key)) << static_cast<int>(c.key);
    // The button is still down for a second frame: GetKey stays true, while GetKeyDown goes back
    // to false.
    Frame();
    EXPECT_TRUE(Held(c.key));
    EXPECT_FALSE(Pressed(c.key)) << "one press per push";
    Button(c.button, false);
    EXPECT_FALSE(Held(c.key));
  }
  // Pulled out with A held: A is let go, and the pad is forgotten.
  Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_TRUE(Held(KeyCode::PadA));
  Unplug();
  EXPECT_FALSE(Held(KeyCode::PadA));
  EXPECT_EQ(Gamepads::Get().connected(), 0);
  // Plugged in again, it works again.
  Plug();
  Button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(Pressed(KeyCode::PadA));
}

TEST_F(GamepadsTest, TheLeftStickIsADpadThatDoesNotChatterAtItsThreshold) {
  Plug();
  StickX(-20000);  // past half way left
  EXPECT_TRUE(Pressed(KeyCode::PadLeft));
  StickX(-14000);  // back under half, still past a third: held, not pressed again
  EXPECT_TRUE(Held(KeyCode::PadLeft));
  // Past half (16384) again, but -14000 was still beyond a third (about 10923), so the key was not
  // let go and no second press may come.
  StickX(-17000);
  EXPECT_FALSE(Pressed(KeyCode::PadLeft));
  StickX(-5000);  // let go
  EXPECT_FALSE(Held(KeyCode::PadLeft));
  StickX(30000);  // straight over to the right
  EXPECT_TRUE(Pressed(KeyCode::PadRight));
  // The release of one key and the press of the other must arrive in the same frame.
  StickX(-30000);
  EXPECT_FALSE(Held(KeyCode::PadRight));
  EXPECT_TRUE(Pressed(KeyCode::PadLeft));
}

}  // namespace
