/*
 * Converts pointer positions to a value, and the value to anchors for the fill and the handle. A
 * drag, or a press outside the handle, that passes MayDrag reaches UpdateDrag, which measures
 * along the slide axis, reduces the position to 0..1 and hands it to normalizedValue. That ends in
 * Set, which clamps, stores, redraws and then notifies. OnPointerDown fixes m_offset, which later
 * drags subtract until the next press.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"

namespace engine {

void Slider::Bind(ClassBinder<Slider>& b) {
  b.base<Selectable>()
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::m_Value);
}
RR_REGISTER(Slider)

namespace {
float Axis(Vector2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; }
RectTransform* RectOf(const Ref<SceneObject>& o) { return o ? o->rectTransform() : nullptr; }
RectTransform* ParentRect(const RectTransform* rt) {
  SceneObject* p = rt && rt->gameObject() ? rt->gameObject()->parent() : nullptr;
  return p ? p->rectTransform() : nullptr;
}
}  // namespace

// Sorting the bounds first makes a range with minValue above maxValue work too. With wholeNumbers,
// 3.6 in 0..10 becomes 4.
float Slider::ClampValue(float v) const {
  const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  float c = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) c = std::round(c);
  return c;
}

float Slider::value() const { return wholeNumbers ? std::round(m_Value) : m_Value; }

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue, maxValue)) return 0;
  return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::normalizedValue(float v) { value(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(v))); }

void Slider::Set(float v, bool notify) {
  const float nv = ClampValue(v);
  // Compared after clamping, so pushing past an end that is already reached fires nothing.
  if (m_Value == nv) return;
  m_Value = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(nv);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Written directly, so enabling does not fire onValueChanged.
  m_Value = ClampValue(m_Value);  // authored values may lie outside an authored range
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = RectOf(fillRect)) {
    Vector2 amin{0, 0}, amax{1, 1};
    Image* img = fill->gameObject()->GetComponent<Image>();
    // A Filled image keeps its full-size anchors and shows the value through fillAmount; other
    // fills are resized. In a reversed direction n = 0.25 gives anchors 0.75 to 1.
    if (img && img->type == Image::Type::Filled) {
      img->fillAmount = n;
    } else if (reverse()) {
      SetAxis(amin, a, 1 - n);
    } else {
      SetAxis(amax, a, n);
    }
    fill->anchorMin = amin;
    fill->anchorMax = amax;
  }
  if (RectTransform* handle = RectOf(handleRect)) {
    Vector2 amin{0, 0}, amax{1, 1};
    const float at = reverse() ? 1 - n : n;
    SetAxis(amin, a, at);
    SetAxis(amax, a, at);
    handle->anchorMin = amin;
    handle->anchorMax = amax;
  }
}

bool Slider::MayDrag(const PointerEventData& e) const {
  return isActiveAndEnabled() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* area = ParentRect(RectOf(handleRect));
  if (!area) area = ParentRect(RectOf(fillRect));
  if (!area) return;
  const Rect r = area->rect();
  const int a = axis();
  const float length = Axis(r.size(), a);
  // An area with no extent would divide by zero below.
  if (length <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, nullptr, local)) return;
  // Measure from the area's lower left corner. For a width of 200 with r.x = -100, local x 50
  // becomes 150; a grip offset of 10 leaves 140 / 200 = 0.7, or 0.3 when reversed.
  local -= Vector2{r.x, r.y};
  const float v = Mathf::Clamp01((Axis(local, a) - Axis(m_offset, a)) / length);
  normalizedValue(reverse() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!MayDrag(e)) return;
  Selectable::OnPointerDown(e);
  // Cleared first, so a press beside the handle does not inherit an earlier grip.
  m_offset = {};
  RectTransform* handle = RectOf(handleRect);
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(handle, e.position, nullptr)) {
    // Grabbing the handle must not make it jump: remember where on it the press landed.
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, e.position, nullptr, local)) m_offset = local;
  } else {
    UpdateDrag(e);
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (MayDrag(e)) UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

}  // namespace engine
