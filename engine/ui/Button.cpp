/*
 * Fires the button's onClick: left clicks and calls from code both pass through Press, which
 * ignores a disabled or non-interactable button.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Bind(ClassBinder<Button>& b) { b.base<Selectable>(); }
RR_REGISTER(Button)

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

}  // namespace engine
