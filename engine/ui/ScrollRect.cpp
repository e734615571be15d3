/*
 * Scrolls by writing the content's anchoredPosition, which drags, the wheel, the
 * normalized-position setters and the per-frame LateUpdate all change. View and content boxes are
 * kept in the viewport's local space, and UpdateBounds must refresh them before they are used for
 * an offset or a normalized position. CalculateOffset turns the boxes into the correction that
 * brings the content back to its limits. The drag handlers only place the content, while
 * LateUpdate measures the drag's speed, glides or springs after release, and reports changes
 * against the last snapshot.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"

namespace engine {

void ScrollRect::Bind(ClassBinder<ScrollRect>& b) {
  b.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("elasticity", &ScrollRect::elasticity)
      .field("inertia", &ScrollRect::inertia)
      .field("decelerationRate", &ScrollRect::decelerationRate)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}
RR_REGISTER(ScrollRect)

namespace {
float& At(Vector2& v, int a) { return a == 0 ? v.x : v.y; }
// The const overload also takes temporaries, such as the result of size().
float At(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// Resistance of an elastic overscroll: the further past the end, the less the content follows.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result keeps the sign of the overshoot and approaches viewSize without reaching it. For a
  // view of 100, an overshoot of 100 gives (1 - 1 / 1.55) * 100, about 35.5.
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// Critically damped spring step; the polynomial stands in for e^x, which keeps large time steps
// stable. velocity is both input and output, so the caller must carry it from frame to frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::fmax(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  const float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  if ((target - current > 0) == (out > target)) {  // never overshoot
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
}  // namespace

RectTransform* ScrollRect::contentRect() const { return content ? content->rectTransform() : nullptr; }
RectTransform* ScrollRect::viewRect() const {
  if (viewport) return viewport->rectTransform();
  return rectTransform();
}

// Goes through world space so that the content's scale and rotation are included; a rotated
// content yields its enclosing axis-aligned box. With either rectangle absent, both corners are
// zero.
ScrollRect::Bounds ScrollRect::ContentBoundsInView() const {
  RectTransform* c = contentRect();
  RectTransform* v = viewRect();
  if (!c || !v) return {};
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  Bounds b;
  b.min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  b.max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
  for (const Vector3& w : corners) {
    const Vector3 l = v->InverseTransformPoint(w);
    b.min = {std::fmin(b.min.x, l.x), std::fmin(b.min.y, l.y)};
    b.max = {std::fmax(b.max.x, l.x), std::fmax(b.max.y, l.y)};
  }
  return b;
}

void ScrollRect::UpdateBounds() {
  RectTransform* v = viewRect();
  if (!v) return;
  const Rect vr = v->rect();
  m_view = {{vr.xMin(), vr.yMin()}, {vr.xMax(), vr.yMax()}};
  m_content = ContentBoundsInView();
  RectTransform* c = contentRect();
  if (!c) return;
  // Content smaller than the view behaves as if it were view-sized, placed by its pivot, so
  // that it rests at the pivot's end instead of floating.
  Vector2 size = m_content.size(), center = m_content.center();
  const Vector2 excess = m_view.size() - size;
  for (int a = 0; a < 2; ++a)
    if (At(excess, a) > 0) {
      // Shifting the centre keeps the pivot's point in place while the box grows. With view width
      // 100, content 10..50 and pivot 0, the excess is 60, the centre moves from 30 to 60 and the
      // box becomes 10..110, so the left edge stays.
      At(center, a) -= At(excess, a) * (At(c->pivot, a) - 0.5f);
      At(size, a) = At(m_view.size(), a);
    }
  m_content = {center - size * 0.5f, center + size * 0.5f};
}

// Returns the move that closes a gap between content and view edges after the content has shifted
// by delta; zero means no gap. With the view at 0..100 and the shifted content at -150..50, the x
// offset is 50. UpdateBounds makes the content at least view-sized, so opposite gaps do not occur
// together. The 0.001 tolerance keeps rounding residue from counting as overscroll.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 mn = m_content.min, mx = m_content.max;
  if (horizontal) {
    mn.x += delta.x;
    mx.x += delta.x;
    const float maxOffset = m_view.max.x - mx.x, minOffset = m_view.min.x - mn.x;
    if (minOffset < -0.001f) offset.x = minOffset;
    else if (maxOffset > 0.001f) offset.x = maxOffset;
  }
  if (vertical) {
    mn.y += delta.y;
    mx.y += delta.y;
    const float maxOffset = m_view.max.y - mx.y, minOffset = m_view.min.y - mn.y;
    if (maxOffset > 0.001f) offset.y = maxOffset;
    else if (minOffset < -0.001f) offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = contentRect();
  if (!c) return;
  // A locked axis keeps its current coordinate, whatever the caller computed.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  if (p != c->anchoredPosition) {
    c->anchoredPosition = p;
    UpdateBounds();
  }
}

float ScrollRect::horizontalNormalizedPosition() {
  UpdateBounds();
  const float hidden = m_content.size().x - m_view.size().x;
  // Nothing is hidden, so the division below would be by zero or by a negative size.
  if (hidden <= 0) return m_view.min.x > m_content.min.x ? 1.f : 0.f;
  // Not clamped: overscrolled content gives values below 0 or above 1.
  return (m_view.min.x - m_content.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() {
  UpdateBounds();
  const float hidden = m_content.size().y - m_view.size().y;
  if (hidden <= 0) return m_view.min.y > m_content.min.y ? 1.f : 0.f;
  return (m_view.min.y - m_content.min.y) / hidden;
}

Vector2 ScrollRect::normalizedPosition() { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

void ScrollRect::normalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = contentRect();
  if (!c) return;
  UpdateBounds();
  const float hidden = At(m_content.size(), axis) - At(m_view.size(), axis);
  // With 200 units hidden, the view starting at 0 and value 0.25, the content's minimum edge
  // belongs at -50.
  const float contentMin = At(m_view.min, axis) - value * hidden;
  Vector2 pos = c->anchoredPosition;
  const float target = At(pos, axis) + contentMin - At(m_content.min, axis);
  // This path writes the position directly, so it also moves an axis whose scrolling is switched
  // off. Moves of 0.01 or less are skipped and leave the velocity alone.
  if (std::fabs(At(pos, axis) - target) > 0.01f) {
    At(pos, axis) = target;
    c->anchoredPosition = pos;
    At(m_velocity, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::UpdatePrevData() {
  if (RectTransform* c = contentRect()) m_prevPosition = c->anchoredPosition;
  m_prevView = m_view;
  m_prevContent = m_content;
  m_hasPrev = true;
}

// Takes the snapshot now, so the first LateUpdate reports only what changes after enabling.
void ScrollRect::OnEnable() {
  UpdateBounds();
  UpdatePrevData();
}

void ScrollRect::OnDisable() {
  m_dragging = false;
  m_scrolling = false;
  m_velocity = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Otherwise the previous glide would be blended into the speed measured for the new drag.
  m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
  UpdateBounds();
  m_pointerStartLocal = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, nullptr, m_pointerStartLocal);
  if (RectTransform* c = contentRect()) m_contentStartPosition = c->anchoredPosition;
  m_dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // The velocity is left in place for LateUpdate to continue from.
  m_dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!m_dragging || e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
  RectTransform* c = contentRect();
  Vector2 local;
  if (!c || !RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, nullptr, local)) return;
  UpdateBounds();
  // Measured from the start of the drag rather than added up per event, so resistance and limits
  // leave no lasting drift between pointer and content.
  Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has already put the content at its end; subtracting the damped part lets it stand
    // past that end, about 35.5 units for a pull of 100 in a view of 100.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, m_view.size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, m_view.size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled()) return;
  RectTransform* c = contentRect();
  if (!c) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel away from the user shows what is above: content moves down
  if (vertical && !horizontal) {
    // With one scrolling axis, the stronger wheel direction drives it, so a sideways wheel can
    // move a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  m_scrolling = true;
  Vector2 position = c->anchoredPosition + delta * scrollSensitivity;
  // Elastic content may pass its end here; LateUpdate then springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
  SetContentAnchoredPosition(position);
  UpdateBounds();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = contentRect();
  if (!c) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({});
  // During a drag OnDrag alone decides the position.
  if (dt > 0 && !m_dragging && (offset != Vector2{} || m_velocity != Vector2{})) {
    Vector2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && At(offset, a) != 0) {
        float speed = At(m_velocity, a);
        // The spring is three times slower in a frame with wheel input, so it does not fight the
        // wheel.
        const float smooth = m_scrolling ? elasticity * 3 : elasticity;
        At(position, a) =
            SmoothDamp(At(c->anchoredPosition, a), At(c->anchoredPosition, a) + At(offset, a), speed, smooth, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(m_velocity, a) = speed;
      } else if (inertia) {
        // Raising to dt makes the slowdown independent of frame rate: at 0.135, a speed of 1000
        // falls to 135 after one second.
        At(m_velocity, a) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(m_velocity, a)) < 1) At(m_velocity, a) = 0;
        At(position, a) += At(m_velocity, a) * dt;
      } else {
        At(m_velocity, a) = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
    SetContentAnchoredPosition(position);
  }
  if (m_dragging && inertia && dt > 0) {
    const Vector2 fresh = (c->anchoredPosition - m_prevPosition) / dt;
    // Smooths the measured speed: 10 units in 0.02 s is 500 per second, blended in by 0.2, so a
    // start from rest gives 100.
    m_velocity = Vector2::Lerp(m_velocity, fresh, std::fmin(1.f, dt * 10));
  }
  if (!m_hasPrev || m_view != m_prevView || m_content != m_prevContent || c->anchoredPosition != m_prevPosition) {
    // Must precede the event: if a listener moves the content, the next frame still sees a
    // difference and reports it.
    UpdatePrevData();
    onValueChanged.Invoke(normalizedPosition());
  }
  m_scrolling = false;
}

}  // namespace engine
