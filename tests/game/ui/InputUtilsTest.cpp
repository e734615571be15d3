/*
 * Drives InputUtils with simulated pointer input and checks what it reports. The fixture lays out
 * two canvases; the tests move a mouse or a finger and then ask what lies under it, or whether it
 * was pressed, held or released. The platform set through Application decides whether the mouse or
 * the touches are read, so the press tests set it before sending input. Window coordinates grow
 * downwards in y, and ScreenOf turns them into the form the queries take and return.
 */
#include "game/ui/InputUtils.h"

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "game/ui/UIHooks.h"
#include "tests/game/ui/GameUiFixture.h"

namespace {

using engine::PointerInput;
using engine::RuntimePlatform;
using engine::Vector2;

// A surface tagged "Effects" on the left half, a plain button on the right, and a second root
// canvas drawn on top with a small panel at the top-left corner.
class InputUtilsTest : public rrtest::GameUiFixture {
protected:
  InputUtilsTest() {
    surface = MakeImage(canvas, "Back", {-284, 0}, {568, 640})->gameObject();
    surface->tag = "Effects";
    button = MakeImage(canvas, "btn", {284, 0}, {200, 100})->gameObject();
    overlay = MakeCanvas("Overlay", 1);
    // The panel spans x -550 to -450 and y 200 to 300, wholly inside the surface, so a point on it
    // hits both canvases.
    panel = MakeImage(overlay, "panel", {-500, 250}, {100, 100})->gameObject();
  }
  void MoveMouse(Vector2 window) { Move(window); }

  engine::SceneObject *surface, *button, *overlay, *panel;
};

TEST_F(InputUtilsTest, PointerUITagNamesWhatIsOnTopOfTheRootCanvas) {
  MoveMouse(WindowOf(surface));
  EXPECT_EQ(InputUtils::PointerUITag(), "Effects");
  MoveMouse(WindowOf(button));
  EXPECT_EQ(InputUtils::PointerUITag(), "Untagged");
  // Empty space of the root canvas: nothing, so no tap effect there.
  MoveMouse(WindowOf(button) + Vector2{0, 200});
  // The button is 100 high, so a point 200 below its centre clears its lower edge by 150.
  EXPECT_EQ(InputUtils::PointerUITag(), std::nullopt);
  // Only the root canvas "Canvas" is asked: the overlay's panel above the surface does not count.
  MoveMouse(WindowOf(panel));
  EXPECT_EQ(InputUtils::PointerUITag(), "Effects");
}

TEST_F(InputUtilsTest, PointerUITagWithoutTheRootCanvasIsNothing) {
  // The root canvas is found by its name, so renaming it hides the surface from the query although
  // the surface is still under the mouse.
  canvas->setName("Other");
  MoveMouse(WindowOf(surface));
  EXPECT_EQ(InputUtils::PointerUITag(), std::nullopt);
}

TEST_F(InputUtilsTest, OverUIObjectByPositionCanvasAndPointer) {
  const Vector2 onButton = ScreenOf(WindowOf(button));
  const Vector2 empty = ScreenOf(WindowOf(button) + Vector2{0, 200});
  const Vector2 onPanel = ScreenOf(WindowOf(panel));
  auto* root = canvas->GetComponent<engine::Canvas>();
  auto* top = overlay->GetComponent<engine::Canvas>();
  EXPECT_TRUE(InputUtils::IsPointerOverUIObject(onButton));
  EXPECT_FALSE(InputUtils::IsPointerOverUIObject(empty));
  EXPECT_TRUE(InputUtils::IsPointerOverUIObject(root, onButton));
  EXPECT_FALSE(InputUtils::IsPointerOverUIObject(top, onButton));
  EXPECT_TRUE(InputUtils::IsPointerOverUIObject(top, onPanel));
  // A null canvas answers false even though the panel is at that very point.
  EXPECT_FALSE(InputUtils::IsPointerOverUIObject(nullptr, onPanel));

  MoveMouse(WindowOf(button));
  EXPECT_TRUE(InputUtils::IsPointerOverUIObject());
  MoveMouse(WindowOf(button) + Vector2{0, 200});
  EXPECT_FALSE(InputUtils::IsPointerOverUIObject());

  // Finger 2 is used without fingers 0 and 1, so the argument is matched as a finger id and not as
  // a position in the touch list.
  engine::Application::setMultiTouchEnabled(true);
  Down(WindowOf(button), 2);
  EXPECT_TRUE(InputUtils::IsPointerOverUIObject(2));
  Up(WindowOf(button), 2);
  EXPECT_FALSE(InputUtils::IsPointerOverUIObject(2));  // a lifted finger is over nothing
}

TEST_F(InputUtilsTest, MousePlatformsReadTheMouse) {
  engine::Application::setPlatform(RuntimePlatform::Desktop);
  const Vector2 at{300, 200}, to{340, 180};
  Down(at);
  EXPECT_TRUE(InputUtils::OnPressed(0));
  EXPECT_FALSE(InputUtils::OnPressed(1));
  EXPECT_TRUE(InputUtils::OnHeld(0));
  EXPECT_EQ(InputUtils::GetTouchPosition(0), ScreenOf(at));
  EXPECT_EQ(InputUtils::GetTouchPosition(5), ScreenOf(at));  // the index does not matter
  Move(to);
  EXPECT_FALSE(InputUtils::OnPressed(0));
  EXPECT_TRUE(InputUtils::OnHeld(0));
  // Mouse axes: the movement × 0.1, y up.
  EXPECT_FLOAT_EQ(InputUtils::GetTouchDeltaPosition(0).x, 4);
  // Window y falls from 200 to 180, which is 20 upwards, and 20 × 0.1 = 2; x moves by 40 and gives
  // 4.
  EXPECT_FLOAT_EQ(InputUtils::GetTouchDeltaPosition(0).y, 2);
  Up(to);
  EXPECT_TRUE(InputUtils::OnReleased(0));
  EXPECT_FALSE(InputUtils::OnHeld(0));
  // A release is reported for one frame, so the next frame must clear it.
  Frame();
  EXPECT_FALSE(InputUtils::OnReleased(0));
}

TEST_F(InputUtilsTest, TouchPlatformsReadTouchesByIndex) {
  engine::Application::setPlatform(RuntimePlatform::Android);
  engine::Application::setMultiTouchEnabled(true);
  const Vector2 at{300, 200};
  Down(at);
  EXPECT_TRUE(InputUtils::OnPressed(0));
  EXPECT_FALSE(InputUtils::OnPressed(1));  // one finger: there is no touch 1
  EXPECT_FALSE(InputUtils::OnHeld(1));
  EXPECT_EQ(InputUtils::GetTouchPosition(0), ScreenOf(at));
  // A missing touch reads as the zero vector, for its position here and for its delta below.
  EXPECT_EQ(InputUtils::GetTouchPosition(1), Vector2{});
  Frame();
  EXPECT_FALSE(InputUtils::OnPressed(0));
  EXPECT_TRUE(InputUtils::OnHeld(0));  // stationary
  Move(at + Vector2{10, 0});
  EXPECT_TRUE(InputUtils::OnHeld(0));  // moved
  // Touch deltas are plain pixels, without the 0.1 factor of the mouse axes.
  EXPECT_EQ(InputUtils::GetTouchDeltaPosition(0), Vector2(10, 0));
  EXPECT_EQ(InputUtils::GetTouchDeltaPosition(1), Vector2{});
  Up(at + Vector2{10, 0});
  EXPECT_TRUE(InputUtils::OnReleased(0));
  EXPECT_FALSE(InputUtils::OnReleased(-1));
}

TEST_F(InputUtilsTest, BackKeyAsksBeforeQuittingOnAndroidOnly) {
  std::string asked;
  CallBack<> confirm;
  UIHooks::Get().openChooseTip = [&](const std::string& text, float, CallBack<> ok, CallBack<>) {
    asked = text;
    confirm = ok;
  };
  // Both calls below run in the frame that sees this key press, so the platform is all that
  // differs between them.
  engine::InputState::Get().Push(engine::KeyInput{engine::KeyCode::Escape, true});
  Frame();
  engine::Application::setPlatform(RuntimePlatform::Desktop);
  InputUtils::GetTouchEscape();
  EXPECT_EQ(asked, "");
  engine::Application::setPlatform(RuntimePlatform::Android);
  InputUtils::GetTouchEscape();
  EXPECT_EQ(asked, "True？");
  // Showing the question must not quit by itself; the request comes from the stored confirm
  // callback.
  EXPECT_FALSE(rt.quitRequested);
  confirm();
  EXPECT_TRUE(rt.quitRequested);
}

}  // namespace
