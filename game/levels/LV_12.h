#pragma once
// Level 12: the remote dangles on a rope (sw_sz) high above the floor. The scissors (jd_dj) cut
// it down, and the fallen remote (ykq_dj, hidden until then) is picked up with a further tap.
// The remote on the television passes; waking mother (sw_meng) plays her clip, which fails.
#include "game/levels/LevelKit.h"

class LV_12 : public LevelFrame {
  RR_COMPONENT_OF(LV_12, LevelFrame)

public:
  RR_FIELDS(LV_12, (Obj, ykq_dj), (Obj, jd_dj), (Obj, sw_sz), (Obj, sw_meng), (Clip, sw_maAnim), (Clip, sw_dsAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;
};
