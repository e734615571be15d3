#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"

namespace engine {
class Text;
}
class EventTrigger;

// Underlines a text by laying a row of underscores over it: on start, a copy of the object
// becomes its child with the text replaced by as many "_" as fit the text's width (at least
// one). The copy ignores the pointer; the underlined object takes clicks through its event
// trigger (the callback does nothing; it only makes the text the click's receiver).
class TextUnderLine : public engine::Component {
  RR_COMPONENT(TextUnderLine)
public:
  void Start() override;
  void OnDestroy() override;
  void TriggerCallBack(engine::PointerEventData& eventData);

  // Underscores for a text `textWidth` wide when one is `underscoreWidth` wide: the nearest
  // whole number (halves to even), never fewer than one.
  static int UnderscoreCount(float textWidth, float underscoreWidth);

  // The underline object made on start (empty before).
  engine::SceneObject* underline() const { return m_line.get(); }

private:
  engine::Ref<engine::Text> txt;
  engine::Ref<EventTrigger> mEventTrigger;
  engine::Ref<engine::SceneObject> m_line;
};
