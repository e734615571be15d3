#pragma once
// Level 4: the pig (sw_zhu) blocks the way; tapped, it fades out and the monkey spirit (sw_hyj)
// fades in, asking for five treasures. The fifth one sends it away and reveals sw_hz. The remote
// passes; the wardrobe (sw_yg) fails.
#include "game/levels/LevelKit.h"

class LV_4 : public LevelFrame {
  RR_COMPONENT_OF(LV_4, LevelFrame)

public:
  RR_FIELDS(LV_4, (Obj, hsq_dj), (Obj, lsy_dj), (Obj, nw_dj), (Obj, fb_dj), (Obj, ysz_dj), (Obj, ykq_dj),
            (Obj, sw_hyj_xiao), (Toggle, sw_yg), (Anim, sw_zhu), (Anim, sw_hyj), (Anim, sw_hz), (Clip, sw_dsAnim))

  // Goods handed to the monkey before it leaves.
  static constexpr int kGoodsWanted = 5;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int GetGoodsNun() const { return getGoodsNun; }

private:
  int getGoodsNun = 0;
};
