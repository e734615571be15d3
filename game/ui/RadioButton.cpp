/*
 * Keeps a boolean choice and shows one of two objects for it. Taps and SetValue both update the
 * value, then the objects, then report, so a handler sees the new state already on display.
 */
#include "game/ui/RadioButton.h"

#include "game/audio/AudioManager.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(RadioButton)

void RadioButton::Bind(engine::ClassBinder<RadioButton>& b) {
  b.base<engine::Selectable>()
      .field("loop", &RadioButton::loop)
      .field("isTrue", &RadioButton::isTrue)
      .field("trueOption", &RadioButton::trueOption)
      .field("falseOption", &RadioButton::falseOption)
      .field("audioSound", &RadioButton::audioSound);
}

void RadioButton::Start() {
  ShowOptions();
  UIEventListener::Get(gameObject())->onClick += MakeCallBack<&RadioButton::OnTap>(this);
}

void RadioButton::ShowOptions() {
  // Either option may be unset; the other is still switched.
  if (engine::SceneObject* t = trueOption.get()) t->SetActive(isTrue);
  if (engine::SceneObject* f = falseOption.get()) f->SetActive(!isTrue);
}

void RadioButton::OnTap() {
  if (!IsInteractable()) return;
  if (audioSound != AudioSoundType::None) AudioManager::Instance().PlayTempSound(audioSound, 0, false, false);
  isTrue = !isTrue;
  ShowOptions();
  // A copy: the handler may replace it (or end the level and with it this object).
  if (const CallBack<bool> report = onValueChange) report(isTrue);
  if (!loop) Clear();
}

// Reports even when the value is unchanged, and skips the interactable check, the sound and the
// one-shot Clear of a tap.
void RadioButton::SetValue(bool value) {
  isTrue = value;
  ShowOptions();
  if (const CallBack<bool> report = onValueChange) report(isTrue);
}

// Removes every click handler on the object, not just this one, so later taps no longer reach
// OnTap. SetValue keeps working.
void RadioButton::Clear() {
  if (UIEventListener* l = gameObject()->GetComponent<UIEventListener>()) l->onClick = nullptr;
}
