#pragma once
// Level 17: the cat (sw_mao) lies on the remote. Tapping the cat, or giving it the chocolate
// (d_qkl), fails; the cat food (d_ml) sends it off to its bowl, and from then on the chocolate
// cannot be used at all. The power cord (d_dyx) brings the screen up; the remote on the
// television passes.
#include "game/levels/LevelKit.h"

class LV_17 : public LevelFrame {
  RR_COMPONENT_OF(LV_17, LevelFrame)

public:
  RR_FIELDS(LV_17, (Obj, d_ml), (Obj, d_qkl), (Obj, d_ykq), (Obj, d_dyx), (Obj, sw_dyx), (Obj, sw_pm), (Obj, sw_mao),
            (Clip, sw_maoAnim), (Clip, sw_dsAnim), (Clip, sw_qklAnim), (Clip, sw_mlAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;
};
