#pragma once
// Level 6: two gift boxes sit out of reach on the top shelf. The ball knocks the small box
// (sw_lws) down and the football the big one (sw_lw); each lands on the floor at the same height
// wherever it started. What the boxes hid is then within reach, the remote among it. The
// watermelon bursts and fails, so does the flowerpot (sw_hua); the apple and the carrot are of no
// use here.
#include "game/levels/LevelKit.h"

class LV_6 : public LevelFrame {
  RR_COMPONENT_OF(LV_6, LevelFrame)

public:
  RR_FIELDS(LV_6, (Obj, xg_dj), (Obj, pg_dj), (Obj, hlb_dj), (Obj, qiu_dj), (Obj, zq_dj), (Obj, ykq_dj), (Obj, sw_hua),
            (Obj, sw_lw), (Obj, sw_lws), (Clip, sw_dsAnim), (Clip, sw_angeAnim), (Clip, sw_xgAnim), (Clip, sw_qiuAnim),
            (Clip, sw_sheAnim), (Clip, sw_zqAnim))

  // Where a lowered box comes to rest: its local y, whatever height it fell from.
  static constexpr float kFloorY = -150;

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

  // Lowers `go` to the floor over its CommonAnimation's time, input locked until it lands.
  void DownHeZi(const Obj& go);
};
