#pragma once
// Level 24: the remote sits in a cup on the high shelf. With the net (d_wz) spread below (sw_wz),
// a tap on the cup (sw_bz) drops it into the net and the remote can be taken from there (sw_wz1);
// without the net the cup breaks on the floor and the remote with it. The spider (d_zy) torn off
// its web ends in mother's scream; the gift box (sw_lwh) is a prank.
#include "game/levels/LevelKit.h"

class LV_24 : public LevelFrame {
  RR_COMPONENT_OF(LV_24, LevelFrame)

public:
  RR_FIELDS(LV_24, (Obj, d_zy), (Obj, d_wz), (Obj, sw_bz), (Obj, sw_wz), (Obj, sw_wz1), (Obj, sw_lwh), (Anim, sw_zj),
            (Anim, sw_qp), (Clip, sw_dsAnim), (Clip, sw_bzAnim), (Clip, sw_waAnim), (Clip, sw_lwhAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void ClickBeizi();
  // The spider is off its web: taking it (on the panel's confirmation) makes mother scream.
  void TakeSpider();
};
