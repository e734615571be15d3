#pragma once
// A wall clock whose hour hand (sw_sz) turns a quarter turn clockwise per tap on the clock. The
// hand's rotation before the first tap is the one its scene gives it; the first tap sets it to
// -180 whatever that was, since the turn counts from curAngle, not from the hand.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

class ClickClock : public engine::Component {
  RR_COMPONENT(ClickClock)

public:
  engine::Ref<engine::SceneObject> sw_sz;

  // Arms the tap on the clock's own object.
  void Open();
  // The hand's rotation about the view axis, normalised to 0 <= a < 360 degrees and truncated
  // towards zero; 0 without a hand.
  int CurAngle() const;

private:
  void RotateShiZhen();

  int curAngle = -90;
};
