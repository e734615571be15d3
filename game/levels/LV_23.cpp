/*
 * Turns one bottle into either of two goods, depending on the zone it is dropped in. The stove
 * plays its clip at once, while the fridge only shows sw_sjq and leaves the clip to the next door
 * change; a tap on either clip collects the result by name.
 */
#include "game/levels/LV_23.h"

RR_REGISTER(LV_23)

void LV_23::Open() {
  LevelFrame::Open();
  FailAtEnd({sw_bxAnim}, "sw8_sb");
  FailAtEnd({sw_maAnim});
  PassAtEnd(sw_dsAnim);
  CollectOnTap({d_sjq, d_ykq, d_ys});
  OnTap(sw_sjqhAnim, [this] {
    CollectByName(kHot);
    Hide(sw_sjqhAnim);
  });
  OnTap(sw_sjqlAnim, [this] {
    CollectByName(kIced);
    Hide(sw_sjqlAnim);
  });
  OnToggle(sw_bxm, [this] { ClickBingxiang(); });
}

void LV_23::ClickBingxiang() {
  // Every change of the door while the bottle is inside chills another one.
  if (Shown(sw_sjq)) Play(sw_sjqlAnim);
}

void LV_23::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_ys)) {
    Show(sw_cgkai);
  } else if (Is(goodsName, d_sjq)) {
    // A drop without a zone gives an empty name, which matches neither place, so nothing happens.
    const std::string zone = zoneGo ? zoneGo->name() : std::string();
    if (zone == kFridgeZone) Show(sw_sjq);
    else if (zone == kStoveZone) Play(sw_sjqhAnim);
  } else if (goodsName == kHot) {
    Play(sw_bxAnim);
  } else if (goodsName == kIced) {
    Play(sw_ysAnim);
  }
}
