/*
 * Converts between screen pixels and world units for orthographic cameras, and decides which
 * camera an object or a call is seen through. Cameras enter a registry held by the current runtime
 * when enabled and leave it when disabled; the main-camera lookup searches that registry in order.
 * A camera's size and position are copied into a CameraView, which does the arithmetic, so a view
 * kept for later does not follow the camera. The rectangle helpers build on one another: screen
 * point to world point, then to local point, then the containment test.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
// Enabled cameras of one runtime, in the order they were enabled.
struct CameraRegistry {
  std::vector<Ref<Camera>> enabled;
  // Set by SetMain and not cleared by OnDisable, so a chosen camera that is disabled becomes main
  // again once it is re-enabled.
  Ref<Camera> chosen;
};
}  // namespace

Vector2 ScreenPixelSize() {
  const int w = Application::screenWidth(), h = Application::screenHeight();
  if (w <= 0 || h <= 0) return {1136, 640};
  return {static_cast<float>(w), static_cast<float>(h)};
}

// --- CameraView ------------------------------------------------------------------------------

Vector3 CameraView::ScreenToWorld(Vector3 s) const {
  if (pixelWidth <= 0 || pixelHeight <= 0) return {center.x, center.y, s.z};
  // Pixels become -1..1 across the screen, then scale by the half extents. With 1136 × 640, size 5
  // and centre (0, 0), halfWidth is 8.875, so pixel (852, 160) gives (0.5 · 8.875, -0.5 · 5) =
  // (4.4375, -2.5).
  return {center.x + (s.x / pixelWidth * 2 - 1) * halfWidth(), center.y + (s.y / pixelHeight * 2 - 1) * halfHeight(),
          s.z};
}

Vector3 CameraView::WorldToScreen(Vector3 w) const {
  const float hw = halfWidth(), hh = halfHeight();
  // A zero size or height would make the divisions below meaningless, so such a view maps every
  // point to the screen origin.
  if (hw <= 0 || hh <= 0) return {0, 0, w.z};
  return {((w.x - center.x) / hw + 1) * 0.5f * pixelWidth, ((w.y - center.y) / hh + 1) * 0.5f * pixelHeight, w.z};
}

CameraView CameraView::Default(Vector2 screenSize) {
  CameraView v;
  v.pixelWidth = screenSize.x;
  v.pixelHeight = screenSize.y;
  return v;
}

// --- Camera ----------------------------------------------------------------------------------

void Camera::Bind(ClassBinder<Camera>& b) {
  b.field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("backgroundColor", &Camera::backgroundColor);
}
RR_REGISTER(Camera)

float Camera::aspect() const {
  const Vector2 s = ScreenPixelSize();
  return s.y > 0 ? s.x / s.y : 1;
}

CameraView Camera::view(Vector2 screenSize) const {
  CameraView v = CameraView::Default(screenSize);
  v.orthographicSize = orthographicSize;
  if (const Transform* t = transform()) v.center = t->position();
  return v;
}

void Camera::OnEnable() {
  auto& reg = Runtime::Current().Get<CameraRegistry>();
  // Appending means a camera that is disabled and enabled again moves behind the others, which can
  // change the fallback main().
  reg.enabled.emplace_back(this);
}

void Camera::OnDisable() {
  // References that have become null are dropped in the same pass.
  if (auto* reg = Runtime::Current().Find<CameraRegistry>())
    std::erase_if(reg->enabled, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

Camera* Camera::main() {
  auto* reg = Runtime::Current().Find<CameraRegistry>();
  if (!reg) return nullptr;
  if (Camera* c = reg->chosen.get(); c && c->isActiveAndEnabled()) return c;
  Camera* first = nullptr;
  for (const auto& r : reg->enabled) {
    Camera* c = r.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    // A tagged camera wins even when an untagged one was enabled earlier; `first` matters only if
    // the loop finds no tag.
    if (c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
  out.clear();
  if (auto* reg = Runtime::Current().Find<CameraRegistry>())
    for (const auto& r : reg->enabled)
      if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
}

void Camera::SetMain(Camera* camera) { Runtime::Current().Get<CameraRegistry>().chosen = camera; }

Vector2 Camera::WorldToRectLocal(const RectTransform* rect, Vector3 world) {
  if (!rect) return {};
  return rect->InverseTransformPoint(world);
}

Vector3 Camera::RectLocalToWorld(const RectTransform* rect, Vector2 local) {
  if (!rect) return {};
  return rect->TransformPoint(local);
}

// --- canvas cameras --------------------------------------------------------------------------

Camera* CameraFor(const SceneObject* obj) {
  if (obj) {
    const SceneObject* root = obj->root();
    // Only the canvas on the root object is asked, and its camera is used without checking that it
    // is enabled.
    if (Canvas* cv = root ? root->GetComponent<Canvas>() : nullptr)
      if (Camera* c = cv->worldCamera.get()) return c;
  }
  return Camera::main();
}

CameraView ViewFor(const SceneObject* obj, Vector2 screenSize) {
  if (Camera* c = CameraFor(obj)) return c->view(screenSize);
  return CameraView::Default(screenSize);
}

Vector2 WindowCenterOf(const SceneObject* obj) {
  if (!obj) return {};
  Vector3 world = obj->transform()->position();
  // The transform's position is the pivot, so the rectangle's centre is taken in local units and
  // carried to world space.
  if (const RectTransform* rt = obj->rectTransform()) world = rt->TransformPoint(Vector3(rt->rect().center()));
  return ViewFor(obj).WorldToWindow(world);
}

namespace {
// An explicit camera wins over the one of the rectangle's canvas.
CameraView ViewOf(const Camera* cam, const RectTransform* rect) {
  if (cam) return cam->view();
  return ViewFor(rect ? rect->gameObject() : nullptr);
}
}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
  if (!rect) return false;
  Vector3 w = ViewOf(cam, rect).ScreenToWorld(Vector3{screenPoint.x, screenPoint.y, 0});
  // The canvas is a plane parallel to the screen; put the point on the rectangle's plane.
  w.z = rect->position().z;
  // Written only on success; with a null rectangle the caller's value stays untouched.
  worldPoint = w;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  Vector3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, w)) return false;
  localPoint = rect->InverseTransformPoint(w);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 worldPoint) {
  // With no rectangle to lead to a canvas, a null `cam` here means the main camera, then the
  // default view.
  const CameraView v =
      cam ? cam->view() : (Camera::main() ? Camera::main()->view() : CameraView::Default(ScreenPixelSize()));
  return v.WorldToScreen(worldPoint);
}

}  // namespace engine
