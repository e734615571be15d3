#pragma once
// Level 14: three wardrobes stand in a dark corner, each under its own lamp (the canvas groups
// sw_xyg1-sw_xyg3). A wardrobe door (sw_yg1-sw_yg3) opens only once its lamp has been tapped on;
// the first hides the key (ys_dj), the second only clothes, the third mother, who fails the level.
// The key opens the locked drawer (sw_ct) with the remote in it; the remote on the television
// passes.
#include "engine/ui/CanvasGroup.h"
#include "game/levels/LevelKit.h"

class LV_14 : public LevelFrame {
  RR_COMPONENT_OF(LV_14, LevelFrame)

public:
  using Group = engine::Ref<engine::CanvasGroup>;

  RR_FIELDS(LV_14, (Obj, ys_dj), (Obj, ykq_dj), (Group, sw_xyg1), (Group, sw_xyg2), (Group, sw_xyg3), (Toggle, sw_ct),
            (Toggle, sw_yg1), (Toggle, sw_yg2), (Toggle, sw_yg3), (Clip, sw_dsAnim), (Clip, sw_maAnim))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  // A tap on the group's object makes it opaque and the button usable.
  void UnlockOnTap(const Group& group, const Toggle& button);
};
