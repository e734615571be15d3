#pragma once
// Placing, finding and clearing UI objects, canvas coordinate conversions, delayed removal and
// screen capture. Stateless; main thread only.
//
// Coordinates: "screen" positions are pixels with the origin at the bottom-left (as
// Input::mousePosition); "canvas" positions are canvas units in the canvas rectangle's local space
// (origin at its pivot, the centre for the root canvas).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "game/framework/CallBack.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine

class UIUtils {
public:
  static void Log(std::string_view message);

  // A new object named `name` ("GameObject" when empty) under `parent` (a scene root without one)
  // at local position `position` with local Euler angles `angle`.
  static engine::SceneObject* CreateSceneObject(engine::SceneObject* parent, const std::string& name = {},
                                                engine::Vector3 position = {}, engine::Vector3 angle = {});
  // The same with a new T on it; the object is named after T when `name` is empty.
  template <class T>
  static T* CreateSceneObject(engine::SceneObject* parent, const std::string& name = {}, engine::Vector3 position = {},
                              engine::Vector3 angle = {}) {
    engine::SceneObject* o =
        CreateSceneObject(parent, name.empty() ? std::string(T::kTypeName) : name, position, angle);
    return o->AddComponent<T>();
  }

  // Attaches a UI object (one with a rect transform; others are left alone) under `parent` at
  // local position 0 and scale 1. Without a layout template it then covers exactly the area its
  // anchors give it (size 0, offsets 0); with a template that has a rect transform, it takes the
  // template's size, local position and offsets.
  static void AttachAndReset(engine::SceneObject* go, engine::SceneObject* parent,
                             const engine::SceneObject* layoutTemplate = nullptr);

  // The click of the object at `buttonPath` below `parent` calls `action` (its pointer adapter's
  // onClick is replaced); nothing when there is no such object.
  static void RegisterButton(const std::string& buttonPath, const CallBack<>& action, engine::SceneObject* parent);

  // The centre of `rectTrans` in the canvas's coordinates. Logged error and (0, 0) when the
  // point cannot be mapped (missing canvas or rectangle).
  static engine::Vector2 GetCenterPosInCanvas(const engine::Canvas* canvas, const engine::RectTransform* rectTrans);
  // `pos` scaled per axis by the destination canvas size over the source canvas size.
  static engine::Vector2 GetPositionForNewCanvas(const engine::Canvas* srcCanvas, const engine::Canvas* dstCanvas,
                                                 engine::Vector2 pos);
  // GetCenterPosInCanvas plus half the screen size (integer halves).
  static engine::Vector2 GetUIScreenPos(const engine::Canvas* canvas, const engine::RectTransform* rectTrans);
  // The mouse position minus the screen centre (integer halves).
  static engine::Vector2 GetMouseCenterPosInCanvas();
  // Moves `target` (its anchored position) so that its centre in the canvas becomes `dstCenter`.
  static void SetScreenPosition(engine::RectTransform* target, const engine::Canvas* canvas, engine::Vector2 dstCenter);
  // The rectangle in the canvas's coordinates (the mapped pivot point minus pivot × size, and the
  // size). Logged error and an empty rectangle when the point cannot be mapped.
  static engine::Rect GetRectInCanvas(const engine::Canvas* canvas, const engine::RectTransform* rectTrans);

  // Destroys every child, last first (deferred to the end of the frame).
  static void DestroyChildren(engine::SceneObject* parent);
  static void SetAllChildrenActive(engine::SceneObject* trans, bool active);
  // The layer of `tf` itself and of every direct child.
  static void SetAllChildrenLayer(engine::SceneObject* tf, int layer);
  // Switches pointer input to that canvas on or off (its raycaster, if it has one).
  static void SetCanvasRarcaster(engine::SceneObject* canvasTransform, bool isEnable);
  // Shows `sprite` on `target` at native size (adding an image if needed); the object is switched
  // off and on again around the change. nullptr for a missing target.
  static engine::Image* AddImage(engine::SceneObject* target, const engine::SpritePtr& sprite);
  // (cos a, sin a) for `angle` in degrees.
  static engine::Vector2 AngleToVector2D(float angle);

  // After `delayTime` seconds of real time destroys `target` (isDestroy) or deactivates it. With
  // `isFadeOut` the wait is a fade: alpha drops by 0.1 every delayTime × 0.1 seconds, with the
  // target's pointer input off; a hidden (not destroyed) target gets its full opacity and input
  // settings back, and a canvas group added for the fade is removed again. Then `ua` runs. Hosted
  // by the frame on show: if that frame goes first, nothing more happens and `ua` is not called.
  static void DelayDesOrDisObject(engine::SceneObject* target, float delayTime, bool isDestroy, bool isFadeOut,
                                  const CallBack<>& ua = {});

  // Seconds as "mm:ss" and "hh:mm:ss", digit by digit (75 → "01:15", 3661 → "01:01:01").
  static std::string GetTimeStrWithoutHour(int time);
  static std::string GetTimeStr(int time);

  // A new texture of the rectangle's size with the pixels of the frame last drawn in `rect`
  // (screen coordinates) copied to (`destX`, `destY`) of it (texture coordinates from the
  // bottom-left), opaque. nullptr (logged) when no frame can be read.
  static std::shared_ptr<engine::Texture> PrintScreen(engine::Rect rect, int destX = 0, int destY = 0);
  // At the end of the current frame (once it has been drawn) captures `rect` as PrintScreen does,
  // encodes it as PNG when `textureType` is 2 and JPEG otherwise, and hands the bytes to `ua`.
  // Hosted by the frame on show, like DelayDesOrDisObject. A failed capture hands over no bytes.
  static void PrintScreenNextFrame(engine::Rect rect, const CallBack<const std::vector<uint8_t>&>& ua,
                                   int textureType = 2, int destX = 0, int destY = 0);

  // Depth-first, pre-order search of `parent` and everything below it, inactive objects included:
  // the first object named `childName` (`parent` itself if it matches), or nullptr.
  static engine::SceneObject* FindHideChildObject(engine::SceneObject* parent, const std::string& childName);
  template <class T>
  static T* FindHideChildObject(engine::SceneObject* parent, const std::string& childName) {
    engine::SceneObject* o = FindHideChildObject(parent, childName);
    return o ? o->GetComponent<T>() : nullptr;
  }
};
