#pragma once
// Level 22: mother sits by the piano. Played without sheet music, the piano is only noise and she
// is cross; with the music up (d_qp on the piano) it plays her to sleep and the remote slips from
// her hand. The scissors (d_jz) only get her angry. The remote on the television passes.
#include "game/levels/LevelKit.h"

class LV_22 : public LevelFrame {
  RR_COMPONENT_OF(LV_22, LevelFrame)

public:
  RR_FIELDS(LV_22, (Obj, d_jz), (Obj, d_qp), (Obj, d_ykq), (Obj, sw_gq), (Obj, sw_qp), (Obj, sw_ma), (Clip, sw_dsAnim),
            (Clip, sw_maAnim), (Clip, sw_zyAnim), (Clip, sw_yfAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void ClickGaneQing();
};
