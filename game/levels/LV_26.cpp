/*
 * Chooses the earphones' clip by the name of the zone they are dropped on; a drop with no zone, or
 * on some other one, plays nothing.
 */
#include "game/levels/LV_26.h"

RR_REGISTER(LV_26)

void LV_26::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_xmAnim});
  CollectOnTap({d_ej, d_ykq});
}

void LV_26::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_ej) && zoneGo) {
    if (zoneGo->name() == "sw26_xm") Play(sw_xmAnim);
    else if (zoneGo->name() == "sw26_nn") Play(sw_naiAnim);
  }
}

void LV_26::Close() {
  LevelFrame::Close();
  StopSound();
}
