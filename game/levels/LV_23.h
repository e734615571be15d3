#pragma once
// Level 23: the kitchen. The water bottle (d_sjq) chills in the fridge (the door shut on it) or
// heats on the stove; either comes back as goods. Brother, hot and thirsty, drinks the iced one and
// lets go of the cupboard key (d_ys); the hot one scalds him. The key opens the cupboard with the
// remote in it; the remote on the television passes.
#include "game/levels/LevelKit.h"

class LV_23 : public LevelFrame {
  RR_COMPONENT_OF(LV_23, LevelFrame)

public:
  RR_FIELDS(LV_23, (Obj, d_sjq), (Obj, d_ykq), (Obj, d_ys), (Obj, sw_cgkai), (Obj, sw_sjq), (Toggle, sw_bxm),
            (Clip, sw_dsAnim), (Clip, sw_maAnim), (Clip, sw_sjqlAnim), (Clip, sw_sjqhAnim), (Clip, sw_bxAnim),
            (Clip, sw_ysAnim))

  static constexpr const char* kIced = "d23_sjql";
  static constexpr const char* kHot = "d23_sjqh";
  static constexpr const char* kFridgeZone = "sw23_bxkai";
  static constexpr const char* kStoveZone = "sw23_cz";

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void ClickBingxiang();
};
