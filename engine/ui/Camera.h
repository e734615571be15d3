#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace engine {

class RectTransform;
class RenderTexture;
class SceneObject;

// Screen coordinates, as the game's code sees them (Input::mousePosition, PointerEventData::
// position, Camera::ScreenToWorldPoint): pixels with the origin at the BOTTOM-left, y up.
// Window coordinates, as SDL and the renderer see them (PointerInput, Renderer, Vertex): pixels
// with the origin at the TOP-left, y down. The two differ only by y' = height - y.

// Size of the screen (window drawable) in pixels: Application::SetScreenSize, or the reference
// 1136 × 640 until a backend has set one.
Vector2 ScreenPixelSize();
inline Vector2 WindowToScreenPoint(Vector2 window) { return {window.x, ScreenPixelSize().y - window.y}; }
inline Vector2 ScreenToWindowPoint(Vector2 screen) { return {screen.x, ScreenPixelSize().y - screen.y}; }

// The mapping of one orthographic camera onto a screen of a given size. Cheap to build; the
// canvas renderer makes one per frame for the renderer's size.
struct CameraView {
  Vector2 center{};            // world position the camera looks at
  float orthographicSize = 5;  // half the visible height in world units
  float pixelWidth = 1136, pixelHeight = 640;

  float halfHeight() const { return orthographicSize; }
  float halfWidth() const { return pixelHeight > 0 ? orthographicSize * pixelWidth / pixelHeight : 0; }
  Vector3 ScreenToWorld(Vector3 screen) const;
  Vector3 WorldToScreen(Vector3 world) const;
  Vector2 WindowToWorld(Vector2 window) const { return ScreenToWorld(Vector3{window.x, pixelHeight - window.y, 0}); }
  Vector2 WorldToWindow(Vector3 world) const {
    const Vector3 s = WorldToScreen(world);
    return {s.x, pixelHeight - s.y};
  }
  // World units → pixels (the same on both axes).
  float PixelsPerUnit() const { return orthographicSize > 0 ? pixelHeight / (2 * orthographicSize) : 0; }

  // The view used when no camera exists: centred on world (0, 0), 10 world units high.
  static CameraView Default(Vector2 screenSize);
};

// An orthographic camera (the frame manager's mainCamera). It looks at its transform's position;
// rotation is not supported. `Camera::main()` is the runtime's main camera: the one made main with
// SetMain, else the first enabled camera tagged "MainCamera", else the first enabled camera.
class Camera : public Component {
  RR_COMPONENT(Camera)
public:
  bool orthographic = true;  // perspective cameras are not supported; kept for templates
  float orthographicSize = 5;
  Color backgroundColor{0, 0, 0, 1};
  // Set: the camera draws what it sees into this texture, each frame before the screen, and its
  // canvases no longer reach the screen themselves.
  std::shared_ptr<RenderTexture> targetTexture;

  static Camera* main();
  static void SetMain(Camera* camera);
  // The enabled cameras of the current runtime, in the order they were enabled, into `out`.
  static void GetAllCameras(std::vector<Camera*>& out);

  int pixelWidth() const { return static_cast<int>(ScreenPixelSize().x); }
  int pixelHeight() const { return static_cast<int>(ScreenPixelSize().y); }
  float aspect() const;

  CameraView view() const { return view(ScreenPixelSize()); }
  CameraView view(Vector2 screenSize) const;

  // Screen point (bottom-left origin; z = distance in front of the camera) ↔ world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return view().ScreenToWorld(screen); }
  Vector3 WorldToScreenPoint(Vector3 world) const { return view().WorldToScreen(world); }
  // The same for window coordinates (top-left origin, what backends and the automation push).
  Vector2 WindowToWorldPoint(Vector2 window) const { return view().WindowToWorld(window); }
  Vector2 WorldToWindowPoint(Vector3 world) const { return view().WorldToWindow(world); }

  // World ↔ local point of a rect transform (canvas units of that rectangle, origin at its pivot).
  static Vector2 WorldToRectLocal(const RectTransform* rect, Vector3 world);
  static Vector3 RectLocalToWorld(const RectTransform* rect, Vector2 local);

  void OnEnable() override;
  void OnDisable() override;
};

// The view through which an object on a canvas is seen: its root canvas's worldCamera, else the
// main camera, else CameraView::Default.
CameraView ViewFor(const SceneObject* obj, Vector2 screenSize);
inline CameraView ViewFor(const SceneObject* obj) { return ViewFor(obj, ScreenPixelSize()); }
// The camera object behind ViewFor (nullptr when the default view is used).
Camera* CameraFor(const SceneObject* obj);
// Where the centre of an object's rectangle (not its pivot) is on the window, in window pixels:
// the point the automation taps. An object without a rect transform gives its position.
Vector2 WindowCenterOf(const SceneObject* obj);

// Screen-point helpers in the engine's spelling. `cam` nullptr means the camera of the
// rectangle's canvas (ViewFor).
struct RectTransformUtility {
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam);
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
};

}  // namespace engine
