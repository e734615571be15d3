/*
 * Maps goods and the zones they land on to clips, with curNum gating pz_dj. Tapping sw_tw leads
 * through sw_paAnim to PaAnimEnd, which grants the remote and removes that tap so it cannot be
 * repeated.
 */
#include "game/levels/LV_15.h"

RR_REGISTER(LV_15)

void LV_15::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_maAnim});
  FailAtEnd({sw_guoAnim}, "sw7_sb0");
  AtEnd(sw_paAnim, [this] { PaAnimEnd(); });
  CollectOnTap({pz_dj, md_dj, xy_dj});
  OnTap(sw_guo, [this] { Play(sw_guoAnim); });
  OnTap(sw_tw, [this] { Play(sw_paAnim); });
}

void LV_15::PaAnimEnd() {
  CollectRemote();
  StopTaps(sw_tw);
}

void LV_15::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, xy_dj)) {
    Play(sw_xyAnim);
    CountUse();
  } else if (Is(goodsName, md_dj)) {
    if (zoneGo && sw_guo && zoneGo->name() == sw_guo->name()) {
      Play(sw_mdAnim);
      CountUse();
    } else if (zoneGo && zoneGo->name() == "sw15_tu") {
      Play(sw_tuAnim);
    }
  } else if (Is(goodsName, pz_dj)) {
    CollectByName("d15_ll");
  } else if (goodsName == "d15_ll") {
    Play(sw_maAnim);
  }
}

// Counts uses, not different goods: xy_dj used twice takes curNum from 0 to 2 and enables pz_dj.
void LV_15::CountUse() {
  ++curNum;
  if (curNum >= kUsesForPlate) SetUsable(pz_dj, true);
}
