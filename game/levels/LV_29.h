#pragma once
// Level 29: bedtime. Father is lost in his VR headset (sw_vrAnim), grandmother in her earphones
// (sw_ejAnim); tapped away, each fades back in (sw_ba, sw_nai) and can then be told good night.
// Mother can be told at once. When all three have gone to sleep, the television is ours
// (sw_jsAnim): the level passes and the second secret step is found. The baseball bat (d_bqg)
// props the door shut until it is picked up; the door then opens once, onto the charm d_sf.
#include "game/levels/LevelKit.h"

class LV_29 : public LevelFrame {
  RR_COMPONENT_OF(LV_29, LevelFrame)

public:
  RR_FIELDS(LV_29, (Obj, d_bqg), (Obj, d_sf), (Obj, sw_men), (Obj, sw_meng), (Obj, sw_menk), (Obj, sw_ma),
            (Anim, sw_ba), (Anim, sw_nai), (Clip, sw_zjAnim), (Clip, sw_vrAnim), (Clip, sw_baAnim), (Clip, sw_maAnim),
            (Clip, sw_ejAnim), (Clip, sw_naiAnim), (Clip, sw_jsAnim))

  void Open() override;

private:
  void ClickMen();
  void AllAnimEnd();
  // The parent's fade-in is over: input back on, and a tap on the parent plays `clip`.
  void WakeUp(const Anim& parent, const Clip& clip);
  // A tap on the distraction hides it and fades `parent` in, with input off meanwhile.
  void FreeOnTap(const Clip& distraction, const Anim& parent);
};
