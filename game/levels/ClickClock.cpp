/*
 * Turns the clock's hand by a quarter turn per tap and reports the angle it stands at.
 */
#include "game/levels/ClickClock.h"

#include <cmath>
#include <string>

#include "game/framework/CallBack.h"
#include "engine/core/Log.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(ClickClock)

void ClickClock::Bind(engine::ClassBinder<ClickClock>& b) { b.field("sw_sz", &ClickClock::sw_sz); }

void ClickClock::Open() {
  if (UIEventListener* l = UIEventListener::Get(gameObject()))
    l->onClick = MakeCallBack<&ClickClock::RotateShiZhen>(this);
}

void ClickClock::RotateShiZhen() {
  curAngle -= 90;
  Debug::LogVerbose(std::to_string(curAngle));
  // Wrapping at a full turn keeps curAngle between -270 and 0: from -90 the taps give -180, -270,
  // 0, then -90 again.
  if (curAngle == -360) curAngle = 0;
  if (engine::SceneObject* hand = sw_sz.get())
    hand->transform()->setLocalEulerAngles({0, 0, static_cast<float>(curAngle)});
}

int ClickClock::CurAngle() const {
  const engine::SceneObject* hand = sw_sz.get();
  if (!hand) return 0;
  float a = std::fmod(hand->transform()->localEulerAngles().z, 360.0f);
  // fmod keeps the sign, so -90 is still negative here and becomes 270.
  if (a < 0) a += 360.0f;
  if (a >= 360.0f) a = 0;  // a tiny negative angle rounds up to exactly 360 when 360 is added
  return static_cast<int>(a);
}
