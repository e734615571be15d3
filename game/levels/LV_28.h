#pragma once
// Level 28: the wall clock decides what the gift box (sw_lwh) holds. With the hour hand at the
// half turn the box gives the remote; at the top mother jumps out, at a quarter a bomb goes off.
// Mother is behind the door: the television only stays on when the baseball bat (d_bqg) is
// wedged in front of the door (zone "sw28_men"). The bat bounces off the two vases and comes back.
#include "game/levels/ClickClock.h"
#include "game/levels/LevelKit.h"

class LV_28 : public LevelFrame {
  RR_COMPONENT_OF(LV_28, LevelFrame)

public:
  using Clock = engine::Ref<ClickClock>;
  RR_FIELDS(LV_28, (Obj, d_bqg), (Obj, d_ykq), (Obj, sw_bqg), (Obj, sw_men), (Obj, sw_meng), (Obj, sw_menk),
            (Clock, mclock), (Toggle, sw_lwh), (Clip, sw_dsAnim), (Clip, sw28_dsAnim), (Clip, sw_zdAnim),
            (Clip, sw_maAnim), (Clip, sw_hpAnim), (Clip, sw_hpAnim1))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  // What the gift box does for a clock reading (public for the table test).
  void ClickLiWuHe(bool value);

private:
  void ClickMen();
};
