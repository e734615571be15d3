#pragma once
// Level 7: the kitchen. The remote is in the goods bar from the start and passes whenever it is
// used on the television. Ham and rice on the chopping board make the plate usable, and the plate
// turns them into sushi ("d7_ss"), which goes on show beside the television when the remote is
// used. The power cord lights the screen. Unplugging the pot (it stops steaming), poking the pot
// or bringing the candle to the stove fails. A mouse runs between two holes: the tap areas move it
// one step left or right (0 to 6, from the middle), and it peeks out of a hole when it reaches that
// end.
#include "game/levels/LevelKit.h"

class LV_7 : public LevelFrame {
  RR_COMPONENT_OF(LV_7, LevelFrame)

public:
  RR_FIELDS(LV_7, (Obj, pz_dj), (Obj, ht_dj), (Obj, mi_dj), (Obj, lz_dj), (Obj, dyx_dj), (Obj, sw_dyx), (Obj, sw_pm),
            (Obj, sw_guo), (Obj, sw_guo_dyx), (Obj, guo_steam), (Obj, sw_ss), (Clip, sw_dsAnim), (Clip, sw_dyxAnim),
            (Clip, sw_guoAnim), (Clip, sw_bzAnim), (Clip, sw_miAnim), (Clip, sw_htAnim), (Obj, shu_L), (Obj, shu_R),
            (Obj, sk_L), (Obj, sk_R), (Clip, fs_LAnim), (Clip, fs_RAnim))

  static constexpr int kShuMin = 0;
  static constexpr int kShuMax = 6;
  // Uses of ht_dj and mi_dj after which pz_dj can be used.
  static constexpr int kPlateAfter = 2;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  // One step of the mouse: left (true) or right (false).
  void ClickShu(bool isOn);
  void Guo_dyxBtnClick();

  int CurShuNum() const { return curShuNum; }
  int GetGoodsNum() const { return getGoodsNum; }
  bool IsOn() const { return isOn; }

private:
  bool isOn = false;
  int curShuNum = 3;
  int getGoodsNum = 0;
};
