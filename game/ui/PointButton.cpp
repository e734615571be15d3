/*
 * Turns a tap into a short slide between two positions. A tap locks input, flips the state and
 * hands a two-point path to the object's CommonAnimation, whose end callback unlocks input and
 * counts the slide.
 */
#include "game/ui/PointButton.h"

#include "engine/core/SceneObject.h"
#include "game/anim/CommonAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(PointButton)

void PointButton::Bind(engine::ClassBinder<PointButton>& b) {
  b.base<engine::Selectable>()
      .field("loop", &PointButton::loop)
      .field("moveTime", &PointButton::moveTime)
      .field("needNum", &PointButton::needNum)
      .field("startPos", &PointButton::startPos)
      .field("targetPos", &PointButton::targetPos)
      .field("audioSound", &PointButton::audioSound);
}

void PointButton::Start() { UIEventListener::Get(gameObject())->onClick += MakeCallBack<&PointButton::OnTap>(this); }

void PointButton::SetValue(bool isOn) {
  m_isOn = isOn;
  if (endAction) endAction();
}

void PointButton::OnTap() {
  if (!m_isInput) return;
  m_isInput = false;
  m_isOn = !m_isOn;
  if (audioSound != AudioSoundType::None) AudioManager::Instance().PlaySound(audioSound);
  CommonAnimation* anim = GameTool::GetCom<CommonAnimation>(gameObject());
  anim->time = 0.1f;
  anim->pointList.clear();
  // Starts from where the object is now, since SetValue can change the state without moving it.
  anim->pointList.push_back(transform()->localPosition());
  anim->pointList.push_back(m_isOn ? targetPos : startPos);
  anim->pointEndAction = MakeCallBack<&PointButton::SlideEnd>(this);
  anim->point = true;
  // Already at the destination: no run would start, and without its end the switch would stay
  // locked for good.
  if (!anim->HasMotion(CommonAnimation::kPoint)) {
    // This happens, for example, when SetValue(true) left the object at startPos: the next tap
    // switches off and targets startPos again.
    SlideEnd();
    return;
  }
  anim->Play();
}

void PointButton::SlideEnd() {
  m_isInput = true;
  if (loop) return;
  // With needNum 2, the first two slides raise the count to 2 and the third completes. Clearing
  // onClick also drops handlers added by others.
  if (m_curNum == needNum) {
    if (UIEventListener* l = gameObject()->GetComponent<UIEventListener>()) l->onClick = nullptr;
    if (endAction) endAction();
  } else {
    ++m_curNum;
  }
}
