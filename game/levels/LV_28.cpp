/*
 * Lets two pieces of state decide the level: the clock's angle picks what a change of the gift box
 * toggle does, and the visibility of sw_bqg picks the passing or failing clip for the remote.
 * Showing sw_bqg also locks the door until a tap takes the bat back.
 */
#include "game/levels/LV_28.h"

RR_REGISTER(LV_28)

void LV_28::Open() {
  LevelFrame::Open();
  if (mclock) mclock->Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_maAnim});
  FailAtEnd({sw_zdAnim}, "sw7_sb1");
  FailAtEnd({sw28_dsAnim}, "sw8_sb");
  for (const Clip& bounce : {sw_hpAnim, sw_hpAnim1})
    AtEnd(bounce, [this] {
      if (d_bqg) ReturnGoods(d_bqg->name());
    });
  CollectOnTap({d_ykq, d_bqg});
  OnTap(sw_bqg, [this] {
    if (d_bqg) CollectByName(d_bqg->name());
    Hide(sw_bqg);
  });
  OnTap(sw_men, [this] { ClickMen(); });
  OnToggle(sw_lwh, [this](bool value) { ClickLiWuHe(value); });
  Show(sw_meng);
  Hide(sw_menk);
}

void LV_28::ClickMen() {
  if (Shown(sw_bqg)) return;
  // Open starts the two pictures as opposites and each tap flips both, so one replaces the other.
  Show(sw_meng, !Shown(sw_meng));
  Show(sw_menk, !Shown(sw_menk));
}

void LV_28::ClickLiWuHe(bool) {
  if (!mclock) return;
  // Only exact quarter turns count: 270 and -90 are the same position, while a reading of 45 does
  // nothing.
  switch (mclock->CurAngle()) {
    case 0:
    case 360: Play(sw_maAnim); break;
    case 90:
    case 270:
    case -90: Play(sw_zdAnim); break;
    case 180:
    case -180: Show(d_ykq); break;
    default: break;
  }
}

void LV_28::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(Shown(sw_bqg) ? sw_dsAnim : sw28_dsAnim);
  } else if (Is(goodsName, d_bqg)) {
    const std::string zone = zoneGo ? zoneGo->name() : std::string();
    if (zone == "sw27_hp") Play(sw_hpAnim);
    else if (zone == "sw27_hp1") Play(sw_hpAnim1);
    else if (zone == "sw28_men") Show(sw_bqg);
  }
}
