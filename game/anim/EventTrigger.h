#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIEvent.h"

// Per-object pointer callbacks by event type, set up by code: an entry (type, callback) runs its
// callback when the object receives that event. Only the pointer enter, exit, down, up and click
// events are taken: claiming drags would stop a scroll view behind the object from scrolling.
// Having an entry of any type makes the object the receiver of all five, as the engine's routing
// goes by handler interfaces, so a click on it no longer reaches a clickable parent.
class EventTrigger : public engine::Component,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerExitHandler,
                     public engine::IPointerDownHandler,
                     public engine::IPointerUpHandler,
                     public engine::IPointerClickHandler {
  RR_COMPONENT(EventTrigger)
public:
  // Numbered as the engine's event types, so asset data keeps its meaning.
  enum class EventTriggerType { PointerEnter = 0, PointerExit = 1, PointerDown = 2, PointerUp = 3, PointerClick = 4 };

  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerClick;
    engine::UIEvent<engine::PointerEventData&> callback;
  };
  std::vector<Entry> triggers;

  // The entry of `type`, created when missing.
  Entry& EntryFor(EventTriggerType type);

  void OnPointerEnter(engine::PointerEventData& e) override { Execute(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(engine::PointerEventData& e) override { Execute(EventTriggerType::PointerExit, e); }
  void OnPointerDown(engine::PointerEventData& e) override { Execute(EventTriggerType::PointerDown, e); }
  void OnPointerUp(engine::PointerEventData& e) override { Execute(EventTriggerType::PointerUp, e); }
  void OnPointerClick(engine::PointerEventData& e) override { Execute(EventTriggerType::PointerClick, e); }

private:
  void Execute(EventTriggerType type, engine::PointerEventData& e);
};
