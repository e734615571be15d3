#pragma once
// A strip that scrolls and wraps: every frame while isPlaying it moves by vec × speed × the frame's
// game time along its own axes (world units, like the engine's self-space translation); once its
// local position on the watched axis drops below endPos it jumps back to StartPos, reports, and
// keeps going only if `loop`. The strip must move towards decreasing coordinates.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "game/framework/CallBack.h"

class MoveMap : public engine::Component {
  RR_COMPONENT(MoveMap)

public:
  bool moveXOrMoveY = true;  // true: watch x, false: watch y
  bool isPlaying = true;
  bool loop = true;
  float speed = 0;
  engine::Vector3 StartPos{};
  engine::Vector3 endPos{};
  engine::Vector3 vec{-1, 0, 0};
  CallBack<> endCallBack;

  void ResetPos(engine::Vector3 setPos);
  void Update() override;
};
