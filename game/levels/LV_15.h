#pragma once
// Level 15: a kitchen. Salt (xy_dj) on any of its zones and beans (md_dj) in the pot (sw_guo) are
// counted; after two counted uses the plate (pz_dj) can be used and dishes up "d15_ll", a snack
// that brings mother when it is taken to the television. Beans fed to the rabbit (zone
// "sw15_tu") play its clip without counting. Tapping the hot pot fails. The step ladder (sw_tw)
// is climbed once (sw_paAnim) for the remote on top of the fridge; the remote on the television
// passes.
#include "game/levels/LevelKit.h"

class LV_15 : public LevelFrame {
  RR_COMPONENT_OF(LV_15, LevelFrame)

public:
  RR_FIELDS(LV_15, (Obj, pz_dj), (Obj, md_dj), (Obj, xy_dj), (Obj, sw_guo), (Obj, sw_tw), (Clip, sw_dsAnim),
            (Clip, sw_guoAnim), (Clip, sw_mdAnim), (Clip, sw_xyAnim), (Clip, sw_maAnim), (Clip, sw_tuAnim),
            (Clip, sw_paAnim))

  // Counted uses after which the plate can be used.
  static constexpr int kUsesForPlate = 2;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  int CurNum() const { return curNum; }

private:
  void PaAnimEnd();
  void CountUse();

  int curNum = 0;
};
