#include "game/levels/LV_27.h"

RR_REGISTER(LV_27)

void LV_27::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_baAnim, sw_hp1Anim}, "sw8_sb");
  AtEnd(sw_hpAnim, [this] {
    if (d_bqg) ReturnGoods(d_bqg->name());
  });
  CollectOnTap({d_bqg, d_vr, d_ykq});
}

void LV_27::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_bqg)) {
    const std::string zone = zoneGo ? zoneGo->name() : std::string();
    if (zone == "sw27_hp") Play(sw_hpAnim);
    else if (zone == "sw27_hp1") Play(sw_hp1Anim);
    else if (zone == "sw27_ba") Play(sw_baAnim);
  } else if (Is(goodsName, d_vr)) {
    // Father stays the drop zone for the bat after the headset, so his picture changes in place
    // rather than being hidden behind an overlay.
    if (engine::SceneObject* father = sw27_ba.get())
      if (auto* image = father->GetComponent<engine::Image>()) image->sprite = ba_vr;
    Play(sw_vrAnim);
  }
}
