#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class SceneObject;

// A value between minValue and maxValue set by pressing or dragging. The fill rectangle spans its
// parent (the fill area) from the start to the value; the handle sits at the value inside its
// parent (the handle slide area), which is also where presses are measured. Pressing on the
// handle keeps the grip offset; pressing elsewhere jumps the value to the pointer. Drags follow
// the pointer from the first movement (no drag threshold).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  RR_COMPONENT(Slider)
public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  Ref<SceneObject> fillRect;
  Ref<SceneObject> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float value() const;
  void value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void normalizedValue(float v);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnEnable() override;

  // Places fill and handle for the current value (after changing the range or the rectangles).
  void UpdateVisuals();

private:
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reverse() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateDrag(const PointerEventData& e);
  bool MayDrag(const PointerEventData& e) const;

  float m_Value = 0;
  Vector2 m_offset{};
};

}  // namespace engine
