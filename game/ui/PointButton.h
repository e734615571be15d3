#pragma once
// A two-position switch: each tap slides the object between startPos and targetPos (local
// positions) in 0.1 s. Without `loop` it has to be operated a set number of times: slide number
// needNum + 1 completes it (endAction runs and the object's click callback is cleared).
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioSoundType.h"
#include "game/framework/CallBack.h"

class PointButton : public engine::Selectable {
  RR_COMPONENT(PointButton)

public:
  bool loop = false;
  float moveTime = 0.1f;  // kept for the assets; the slide always takes 0.1 s
  int needNum = 0;
  engine::Vector3 startPos{};
  engine::Vector3 targetPos{};
  CallBack<> endAction;
  AudioSoundType audioSound = AudioSoundType::None;

  bool isOn() const { return m_isOn; }
  int curNum() const { return m_curNum; }
  // Sets the state without moving and runs endAction.
  void SetValue(bool isOn);

  void Start() override;

private:
  void OnTap();
  void SlideEnd();

  bool m_isOn = false;
  int m_curNum = 0;
  bool m_isInput = true;  // false while a slide runs
};
