#pragma once
// Level 11: father guards the television's antenna. The antenna (tx_dj) can be taken only while
// he is out of the room; taking it under his eyes plays sw_xcAnim, which fails. The main switch
// (sw_dz) darkens the room and sends him off to the fuse box: the lights come back at the switch
// clip's win event, and he returns at its end. The remote with the antenna mounted passes;
// without it the television shows no picture, the remote comes back and the screen stays on.
#include "game/levels/LevelKit.h"

class LV_11 : public LevelFrame {
  RR_COMPONENT_OF(LV_11, LevelFrame)

public:
  RR_FIELDS(LV_11, (Obj, ykq_dj), (Obj, tx_dj), (Obj, sw_tx), (Obj, sw_pm), (Obj, sw_dz), (Obj, sw_dz2), (Obj, sw_dz3),
            (Obj, sw_dnpm), (Obj, sw_ba), (Obj, dark), (Clip, sw_xcAnim), (Clip, sw_dzAnim), (Clip, sw_dsAnim),
            (Clip, sw11_dsAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void ClickTianXian();
  void ClickDianZha();
  // The lights come back in the middle of the switch clip, while father is still away.
  void LightsBack();
};
