#pragma once
// Level 2: the television has no power. The power strip (cxb_dj) plugged in arms a one-time fade
// of the screen for the end of the next background pan; the remote (ykq_dj) passes.
#include "game/levels/LevelKit.h"

class LV_2 : public LevelFrame {
  RR_COMPONENT_OF(LV_2, LevelFrame)

public:
  RR_FIELDS(LV_2, (Obj, cxb_dj), (Obj, ykq_dj), (Obj, sw_cxb), (Obj, sw_ct), (Anim, sw_pm), (Clip, sw_dsAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  // Run once by the screen's fade: the fade must not come back with later pans.
  void ClearScreenHooks();
};
