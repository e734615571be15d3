#pragma once
// Level 26: grandmother sits on the sofa, right on top of the remote. The earphones (d_ej) on
// grandmother (zone "sw26_nn") start her music: she gets up to dance and the remote comes into
// view. On the little brother (zone "sw26_xm") they blare and give the game away. The remote on
// the television passes.
#include "game/levels/LevelKit.h"

class LV_26 : public LevelFrame {
  RR_COMPONENT_OF(LV_26, LevelFrame)

public:
  RR_FIELDS(LV_26, (Obj, d_ykq), (Obj, d_ej), (Clip, sw_dsAnim), (Clip, sw_xmAnim), (Clip, sw_naiAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;
  // Grandmother's music runs on the shared sound source, which outlives the level: leaving by
  // retry, home or next must silence it.
  void Close() override;
};
