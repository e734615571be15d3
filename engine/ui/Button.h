#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Calls onClick when clicked while interactable (see EventSystem for what makes a click).
class Button : public Selectable, public IPointerClickHandler {
  RR_COMPONENT(Button)
public:
  UIEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  // Clicks the button from code (as a click would, interactable or not is checked).
  void Press();
};

}  // namespace engine
