#include "game/anim/EventTrigger.h"

void EventTrigger::Bind(engine::ClassBinder<EventTrigger>&) {}
RR_REGISTER(EventTrigger)

EventTrigger::Entry& EventTrigger::EntryFor(EventTriggerType type) {
  for (Entry& e : triggers)
    if (e.eventID == type) return e;
  triggers.emplace_back();
  triggers.back().eventID = type;
  return triggers.back();
}

void EventTrigger::Execute(EventTriggerType type, engine::PointerEventData& e) {
  // By index: a callback may add entries, which can move the vector.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(e);
}
