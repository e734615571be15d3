#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class SceneObject;
class RectTransform;

// Scrolls a content rectangle inside a viewport by dragging and by the mouse wheel. The content
// must be a child of the viewport (the usual layout), so that its anchored position moves in the
// viewport's units. Clamped keeps the content covering the view; Elastic lets a drag pull past the
// ends with resistance and springs back (elasticity = spring time in seconds); Unrestricted has no
// limits. After a drag the content keeps its velocity and slows by decelerationRate per second
// (inertia). onValueChanged reports normalizedPosition (0..1 per axis, 0 = left / bottom) after
// every frame in which the content or the bounds moved, however it moved.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  RR_COMPONENT(ScrollRect)
public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Ref<SceneObject> content;
  Ref<SceneObject> viewport;  // empty: this object
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  UIEvent<Vector2> onValueChanged;

  Vector2 normalizedPosition();
  void normalizedPosition(Vector2 v);
  float horizontalNormalizedPosition();
  void horizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  float verticalNormalizedPosition();
  void verticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  Vector2 velocity() const { return m_velocity; }
  void velocity(Vector2 v) { m_velocity = v; }
  void StopMovement() { m_velocity = {}; }
  bool dragging() const { return m_dragging; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

private:
  struct Bounds {
    Vector2 min{}, max{};
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* contentRect() const;
  RectTransform* viewRect() const;
  void UpdateBounds();
  Bounds ContentBoundsInView() const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);
  void SetNormalizedPosition(float v, int axis);
  void UpdatePrevData();

  Bounds m_view, m_content;
  Bounds m_prevView, m_prevContent;
  Vector2 m_prevPosition{};
  Vector2 m_velocity{};
  Vector2 m_pointerStartLocal{}, m_contentStartPosition{};
  bool m_dragging = false;
  bool m_scrolling = false;
  bool m_hasPrev = false;
};

}  // namespace engine
