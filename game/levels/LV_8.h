#pragma once
// Level 8: a living room two screens wide. The baby (zone "sw8_xx") is put to sleep with the
// music box (he_dj), and only a sleeping baby may be tucked in with the quilt (pq_dj): awake, mother
// comes running; anywhere else the quilt does harm. The remote lies on top of the wardrobe, out of
// reach: the clothes pole (lyg_dj) fetches whatever zone it is used on, and that is the only way
// the remote reaches the goods bar. The power cord (dyx_dj) that the television needs lights the
// night lamp (sw_hmBtn) for now: taking it puts the lamp out. Waking grandmother (sw_nai) fails.
#include "game/levels/LevelKit.h"

class LV_8 : public LevelFrame {
  RR_COMPONENT_OF(LV_8, LevelFrame)

public:
  RR_FIELDS(LV_8, (Obj, pq_dj), (Obj, he_dj), (Obj, lyg_dj), (Obj, dyx_dj), (Obj, sw_dyx), (Obj, sw_pm), (Obj, sw_nai),
            (Toggle, sw_hmBtn), (Clip, sw_dsAnim), (Clip, sw_pqAnim), (Clip, sw_ygAnim), (Clip, sw_naiAnim),
            (Clip, sw_rzAnim), (Clip, sw_maAnim), (Clip, sw_hmAnim))

  static constexpr const char* kBabyZone = "sw8_xx";

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;
};
