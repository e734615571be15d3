#pragma once
// Questions about the pointer that are not tied to one object. Positions are screen coordinates
// (pixels, origin bottom-left, as Input::mousePosition). Main thread only.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Canvas;
}

class InputUtils {
public:
  // Tag of the top-most UI object under the mouse on the root canvas (the frame manager's object
  // "Canvas"), through its raycaster; nullopt when nothing is hit there or there is no such canvas.
  static std::optional<std::string> PointerUITag();

  // Whether the mouse pointer / the touch with that finger id is over a UI object.
  static bool IsPointerOverUIObject();
  static bool IsPointerOverUIObject(int fingerID);
  // Whether anything is hit at the screen position, through every raycaster.
  static bool IsPointerOverUIObject(engine::Vector2 screenPosition);
  // The same through the raycaster on the canvas's own object only.
  static bool IsPointerOverUIObject(const engine::Canvas* canvas, engine::Vector2 screenPosition);

  // Mouse platforms (desktop, web): mouse button `index` went down this frame / is down / went up
  // this frame. Touch platforms (Android, iOS): touch `index` exists and is in the matching phase
  // (began; moved or stationary; ended or cancelled).
  static bool OnPressed(int index);
  static bool OnHeld(int index);
  static bool OnReleased(int index);
  // Mouse platforms: the mouse position / the "Mouse X", "Mouse Y" axes. Touch platforms: the
  // position / movement since the last frame of touch `index`. (0, 0) otherwise.
  static engine::Vector2 GetTouchPosition(int index);
  static engine::Vector2 GetTouchDeltaPosition(int index);

  // Android only, while the back key is held: asks "True？" with a question tip whose confirm
  // quits the game.
  static void GetTouchEscape();
};
