/*
 * Ties the piano to the goods used: a tap on sw_gq picks its clip by whether UseGoods has already
 * shown sw_qp, so the order of the player's actions decides the outcome.
 */
#include "game/levels/LV_22.h"

RR_REGISTER(LV_22)

void LV_22::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_maAnim, sw_zyAnim}, "sw8_sb");
  CollectOnTap({d_jz, d_qp, d_ykq});
  OnTap(sw_gq, [this] { ClickGaneQing(); });
}

void LV_22::ClickGaneQing() {
  // Nobody to play for: the piano stays silent.
  if (!Shown(sw_ma)) return;
  Play(Shown(sw_qp) ? sw_yfAnim : sw_zyAnim);
}

void LV_22::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, d_jz)) {
    Play(sw_maAnim);
  } else if (Is(goodsName, d_qp)) {
    Show(sw_qp);
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  }
}
