#include "game/ui/UIEventListener.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/ui/UIHooks.h"

void UIEventListener::Bind(engine::ClassBinder<UIEventListener>& b) {
  b.field("m_AudioType", &UIEventListener::m_AudioType);
}
RR_REGISTER(UIEventListener)

UIEventListener* UIEventListener::Get(engine::SceneObject* go, AudioSoundType clickAudio) {
  if (!go) return nullptr;
  UIEventListener* listener = go->GetComponent<UIEventListener>();
  if (!listener) listener = go->AddComponent<UIEventListener>();
  if (clickAudio != AudioSoundType::None) listener->m_AudioType = clickAudio;
  return listener;
}

void UIEventListener::PlayClickSound() const {
  if (m_AudioType != AudioSoundType::None) AudioManager::Instance().PlaySound(m_AudioType, false);
}

void UIEventListener::OnPointerClick(engine::PointerEventData&) {
  if (!UIHooks::InputEnabled()) {
    if (onClickWhileInputOff) onClickWhileInputOff();
    return;
  }
  // Each field is read when its turn comes: the first callback may replace or clear the second
  // (levels make an object inert from inside its own click).
  if (onClick) {
    PlayClickSound();
    onClick();
  }
  if (onClickGo) {
    PlayClickSound();
    onClickGo(gameObject());
  }
}

void UIEventListener::OnPointerDown(engine::PointerEventData& eventData) {
  if (onDown) onDown(gameObject(), eventData);
  // A second press while one is held (another finger) does not restart the long-press timer.
  if (isUp) time = engine::Time::realtimeSinceStartup();
  isUp = false;
}

void UIEventListener::OnPointerUp(engine::PointerEventData& eventData) {
  if (onUp) onUp(eventData);
  isUp = true;
  time = 0;
}

void UIEventListener::OnPointerEnter(engine::PointerEventData& eventData) {
  if (onEnter) onEnter(eventData);
}

void UIEventListener::OnPointerExit(engine::PointerEventData&) {
  if (onExit) onExit(gameObject());
}

void UIEventListener::OnBeginDrag(engine::PointerEventData& eventData) {
  if (onDragStart) onDragStart(gameObject(), eventData);
}

void UIEventListener::OnDrag(engine::PointerEventData& eventData) {
  if (onDrag) onDrag(gameObject(), eventData);
}

void UIEventListener::OnEndDrag(engine::PointerEventData& eventData) {
  if (onDragEnd) onDragEnd(gameObject(), eventData);
}

void UIEventListener::Update() {
  if (isUp || !onLongPress) return;
  if (engine::Time::realtimeSinceStartup() - time > kLongPressSeconds) {
    // Marked first: the callback may press again or deactivate the object, and one press fires
    // the long press at most once.
    isUp = true;
    onLongPress(gameObject());
  }
}
