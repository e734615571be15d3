#pragma once
// Level 3: no antenna, no picture. The antenna (tx_dj) hides behind the painting (sw_hua), which
// slides down once when tapped. The remote with the antenna mounted passes; without it a clip
// without picture plays and the remote comes back. The robot (sw_jqr) fails.
#include "game/levels/LevelKit.h"

class LV_3 : public LevelFrame {
  RR_COMPONENT_OF(LV_3, LevelFrame)

public:
  RR_FIELDS(LV_3, (Obj, ykq_dj), (Obj, tx_dj), (Obj, sw_pm), (Obj, sw_tx), (Obj, sw_hua), (Toggle, sw_jqr),
            (Clip, sw_dsAnim), (Clip, sw3_dsAnim))

  // How far the painting slides down, canvas units.
  static constexpr float kHuaDrop = 285;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void ClickHua();
};
