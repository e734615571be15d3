#pragma once
// Level 19: the dog holds the remote in its mouth. The ball (d_wbc) decides by where it lands:
// on the sleeping brother (zone "sw19_brm") he wakes up screaming, on grandmother ("sw19_nn") she
// falls, both fail; anywhere else (the dog) the dog drops the remote (d_ykq, off until then: the
// dog's own picture holds it) and runs after the ball. Tapping the brother wakes him too, a failure
// of its own cause. The remote on the television passes.
#include "game/levels/LevelKit.h"

class LV_19 : public LevelFrame {
  RR_COMPONENT_OF(LV_19, LevelFrame)

public:
  RR_FIELDS(LV_19, (Obj, d_wbc), (Obj, d_ykq), (Obj, sw_brm), (Obj, sw_gg), (Obj, sw_ycfs), (Obj, sw_wbc),
            (Clip, sw_dsAnim), (Clip, sw_zjAnim), (Clip, sw_nnAnim), (Clip, sw_ycAnim))

  static constexpr const char* kBrotherZone = "sw19_brm";
  static constexpr const char* kGrandmaZone = "sw19_nn";

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;
};
