/*
 * Turns taps into a transparency toggle. Start fetches or adds the canvas group, sets its alpha
 * from isTrue and takes over the click callback; each tap then plays the sound, flips the alpha
 * around 0.5 and reports.
 */
#include "game/ui/CanvasButton.h"

#include "engine/ui/CanvasGroup.h"
#include "game/audio/AudioManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(CanvasButton)

void CanvasButton::Bind(engine::ClassBinder<CanvasButton>& b) {
  b.base<engine::Selectable>()
      .field("isTrue", &CanvasButton::isTrue)
      .field("Loop", &CanvasButton::Loop)
      .field("audioSound", &CanvasButton::audioSound);
}

void CanvasButton::Start() {
  m_canvas = GameTool::GetCom<engine::CanvasGroup>(gameObject());
  m_canvas->alpha = isTrue ? 1.f : 0.f;
  UIEventListener::Get(gameObject())->onClick = MakeCallBack<&CanvasButton::OnTap>(this);
}

void CanvasButton::OnTap() {
  if (audioSound != AudioSoundType::None) AudioManager::Instance().PlaySound(audioSound);
  if (engine::CanvasGroup* group = m_canvas.get()) {
    group->alpha = group->alpha > 0.5f ? 0.f : 1.f;
    group->interactable = Loop;
  }
  // Called through a copy, so a listener may replace onValueChange while it is running.
  if (const CallBack<bool> report = onValueChange) report(isTrue);
}
