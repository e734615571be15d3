/*
 * Steps an image through spriteList from UIEventListener clicks. Start only resets the counter and
 * hooks the click, so the image keeps its own sprite until the first tap.
 */
#include "game/ui/SwapButton.h"

#include "engine/ui/Image.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(SwapButton)

void SwapButton::Bind(engine::ClassBinder<SwapButton>& b) {
  b.base<engine::Selectable>()
      .field("img", &SwapButton::img)
      .field("spriteList", &SwapButton::spriteList)
      .field("loop", &SwapButton::loop);
}

void SwapButton::Start() {
  m_curFrame = 0;
  UIEventListener::Get(gameObject())->onClick += MakeCallBack<&SwapButton::OnTap>(this);
}

void SwapButton::OnTap() {
  const int count = static_cast<int>(spriteList.size());
  // Past the end (and not looping) the counter stays put rather than run towards overflow.
  if (m_curFrame < count) ++m_curFrame;
  // With three sprites, taps show 1, then 2 with `call`; the third makes the counter 3, which
  // wraps to 0 when looping.
  if (m_curFrame < count) {
    if (engine::Image* image = img.get()) image->sprite = spriteList[static_cast<size_t>(m_curFrame)];
    if (m_curFrame == count - 1 && call) call();
  } else if (loop && count > 0) {
    m_curFrame = 0;
    if (engine::Image* image = img.get()) image->sprite = spriteList[0];
  }
}
