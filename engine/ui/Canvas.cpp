/*
 * Lists the root canvases in drawing order and fits each one to the screen. RootCanvases refreshes
 * a canvas's scaler before listing it, and Refresh computes the factor, resizes the rectangle,
 * then scales it to fill the camera's view height. Canvas::scaleFactor reports the factor stored
 * by the last Refresh, so it follows a new screen size only after the scaler has run.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"

namespace engine {

void Canvas::Bind(ClassBinder<Canvas>& b) {
  b.field("sortingOrder", &Canvas::sortingOrder).field("worldCamera", &Canvas::worldCamera);
}
RR_REGISTER(Canvas)

bool Canvas::isRootCanvas() const { return gameObject() && gameObject()->parent() == nullptr; }

float Canvas::scaleFactor() const {
  const CanvasScaler* s = GetComponent<CanvasScaler>();
  return s && s->isActiveAndEnabled() ? s->scaleFactor() : 1.f;
}

void Canvas::RootCanvases(std::vector<Canvas*>& out, Vector2 screenSize) {
  out.clear();
  for (const auto& root : Runtime::Current().roots()) {
    if (!root->activeSelf() || root->IsDestroyPending()) continue;
    Canvas* c = root->GetComponent<Canvas>();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (auto* s = root->GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled()) s->Refresh(screenSize);
    // Insertion keeps equal orders in root order and, unlike stable_sort, never allocates.
    auto it = out.end();
    while (it != out.begin() && (*(it - 1))->sortingOrder > c->sortingOrder) --it;
    // With orders 0, 5, 0 the third canvas steps past the 5 and stops behind the equal 0, giving
    // 0, 0, 5.
    out.insert(it, c);
  }
}

// --- CanvasScaler ----------------------------------------------------------------------------

void CanvasScaler::Bind(ClassBinder<CanvasScaler>& b) {
  b.field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .field("referenceResolution", &CanvasScaler::referenceResolution)
      .field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .field("scaleFactor", &CanvasScaler::constantScaleFactor);
}
RR_REGISTER(CanvasScaler)

float CanvasScaler::ComputeScaleFactor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
  // Keeps zero and negative sizes away from the divisions and logarithms below, and the returned
  // factor usable as a divisor in Refresh.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.f;
  const float rw = screen.x / referenceResolution.x, rh = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::fmin(rw, rh);
    case ScreenMatchMode::Shrink: return std::fmax(rw, rh);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blend in log space: matching halfway between a screen twice as wide and one twice as high as
  // the reference must give the same factor, which a linear blend does not.
  const float m = Mathf::Clamp01(matchWidthOrHeight);
  const float logWeighted = Mathf::LerpUnclamped(std::log2(rw), std::log2(rh), m);
  // For a 2272 × 640 screen and a 1136 × 640 reference the ratios are 2 and 1; at m = 0.5 their
  // logs 1 and 0 blend to 0.5, a factor of about 1.414.
  return std::exp2(logWeighted);
}

void CanvasScaler::Refresh() { Refresh(ScreenPixelSize()); }

void CanvasScaler::Refresh(Vector2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  m_scaleFactor = ComputeScaleFactor(screen);
  const Vector2 size{screen.x / m_scaleFactor, screen.y / m_scaleFactor};
  rt->sizeDelta = size;
  rt->pivot = {0.5f, 0.5f};
  const Camera* cam = CameraFor(gameObject());
  const float viewHeight = 2 * (cam ? cam->orthographicSize : 5.f);
  // The canvas must span the view's full height. A 2272 × 1280 screen with the default settings
  // has factor 2 and size 1136 × 640, so s = 10 / 640 = 0.015625 world units per canvas unit.
  const float s = size.y > 0 ? viewHeight / size.y : 1.f;
  rt->setLocalScale({s, s, s});
}

}  // namespace engine
