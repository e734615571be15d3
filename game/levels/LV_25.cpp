/*
 * Joins sunlight and water in either order. If sw_ygAnim is already shown when the bucket is
 * poured, UseGoods plays the bloom at once; if the water came first, CurtainOpen arms moveAction
 * and PanCheck plays it.
 */
#include "game/levels/LV_25.h"

RR_REGISTER(LV_25)

void LV_25::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_scAnim, sw25_dsAnim});
  CollectOnTap({d_jykq, d_ykq, d_stw});
  if (PointButton* curtain = sw_cz.get()) curtain->endAction = Live([this] { CurtainOpen(); });
}

void LV_25::CurtainOpen() {
  Play(sw_ygAnim);
  moveAction = CallBack<>::From<&LV_25::PanCheck>(this);
}

void LV_25::PanCheck() {
  if (Shown(sw_sty)) Play(sw_hbAnim);
  // Disarmed even when the flower is still dry, since later watering is covered by the check in
  // UseGoods.
  moveAction = nullptr;
}

void LV_25::PopAbove(engine::SceneObject* zoneGo) {
  MyAnimEvent* clown = sw_scAnim.get();
  if (!clown || !zoneGo) return;
  // The clown springs out of the toy where it was dropped, so the player sees what the toy did.
  engine::Vector3 at = zoneGo->transform()->localPosition();
  // A pot zone at y = 10 puts the clown at 105, another zone at 130.
  at.y += ClownAbove(zoneGo->name());
  clown->gameObject()->transform()->setLocalPosition(at);
}

void LV_25::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_jykq)) {
    const bool onScreen = zoneGo && zoneGo->name() == kScreenZone;
    if (!onScreen) PopAbove(zoneGo);
    Play(onScreen ? sw25_dsAnim : sw_scAnim);
  } else if (Is(goodsName, d_stw)) {
    CollectByName(kFullBucket);
  } else if (goodsName == kFullBucket) {
    Show(sw_sty);
    if (Shown(sw_ygAnim)) Play(sw_hbAnim);
  }
}
