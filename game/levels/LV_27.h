#pragma once
// Level 27: father guards the television. The baseball bat (d_bqg) bounces off the iron vase
// (zone "sw27_hp") and comes back; it breaks the china vase ("sw27_hp1") or hits father
// ("sw27_ba"), and either fails. The VR headset (d_vr) plays its clip and
// leaves father wearing it; the remote passes.
#include "game/levels/LevelKit.h"

class LV_27 : public LevelFrame {
  RR_COMPONENT_OF(LV_27, LevelFrame)

public:
  RR_FIELDS(LV_27, (Obj, d_bqg), (Obj, d_vr), (Obj, d_ykq), (Clip, sw_dsAnim), (Clip, sw_hpAnim), (Clip, sw_hp1Anim),
            (Clip, sw_vrAnim), (Clip, sw_baAnim), (Obj, sw27_ba), (engine::SpritePtr, ba_vr))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;
};
