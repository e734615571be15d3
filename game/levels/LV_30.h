#pragma once
// Level 30, the hidden one: the remote is in pieces. Tapping the lamp (sw_dp) blows its bulb and
// the room goes dark (sw_heiAnim); tapping the dark shows the toy chest (panel2), a pairs board
// (ClickMatching) hiding the two remote halves, with mother and father asleep among the toys.
// Both halves give the remote, and confirming it brings the player back to the room (panel1),
// where the remote on the television passes. The family photo (d_qjf) can be taken, for nothing.
#include "game/levels/ClickMatching.h"
#include "game/levels/LevelKit.h"

class LV_30 : public LevelFrame {
  RR_COMPONENT_OF(LV_30, LevelFrame)

public:
  using Board = engine::Ref<ClickMatching>;
  RR_FIELDS(LV_30, (Obj, d_qjf), (Obj, sw_dp), (Obj, panel1), (Obj, panel2), (Clip, sw_dsAnim), (Clip, sw_dpAnim),
            (Clip, sw_heiAnim), (Board, match))

  void Open() override;
  void UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) override;

private:
  void BackToRoom();
};
