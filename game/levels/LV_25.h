#pragma once
// Level 25: two remotes, one a toy (d_jykq) that fails wherever it is used. The real one (d_ykq)
// hides in the flower bud: the flower needs sunlight (the curtain sw_cz drawn open: sw_ygAnim) and
// water (the bucket d_stw filled at the tap, then poured: sw_sty). With both, it blooms
// (sw_hbAnim); watered before the sun comes in, it blooms at the end of the next pan.
#include <string_view>

#include "game/levels/LevelKit.h"
#include "game/ui/PointButton.h"

class LV_25 : public LevelFrame {
  RR_COMPONENT_OF(LV_25, LevelFrame)

public:
  RR_FIELDS(LV_25, (Obj, d_ykq), (Obj, d_jykq), (Obj, d_stw), (Obj, sw_sty), (engine::Ref<PointButton>, sw_cz),
            (Clip, sw_dsAnim), (Clip, sw25_dsAnim), (Clip, sw_scAnim), (Clip, sw_ygAnim), (Clip, sw_hbAnim))

  static constexpr const char* kFullBucket = "d25_sty";
  static constexpr const char* kScreenZone = "sw_pm";
  static constexpr const char* kPotZone = "sw25_hp";
  // From the zone's middle up to the clown clip's: the toy lands on the basin's rim or on the
  // sprout, and the squeak under it leaves the pot's rim in sight.
  static float ClownAbove(std::string_view zone) { return zone == kPotZone ? 95.0f : 120.0f; }

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void CurtainOpen();
  void PopAbove(engine::SceneObject* zoneGo);
  // Armed once by the curtain: the first pan after it blooms a watered flower, then disarms.
  void PanCheck();
};
