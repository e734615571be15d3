/*
 * Connects taps, clips and goods, with object visibility as the state. Whether sw_ba is shown
 * decides if tapping tx_dj collects it, and whether sw_tx is shown decides which clip the remote
 * plays. ClickDianZha removes its own tap handler, and the end of sw_dzAnim installs it again for
 * another round.
 */
#include "game/levels/LV_11.h"

RR_REGISTER(LV_11)

void LV_11::Open() {
  LevelFrame::Open();
  Hide(dark);
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_xcAnim}, "sw10_sb");
  AtEnd(sw_dzAnim, [this] {
    Show(sw_ba);
    OnTap(sw_dz, [this] { ClickDianZha(); });
  });
  if (MyAnimEvent* dz = sw_dzAnim.get()) dz->onWinEvent = Live([this] { LightsBack(); });
  AtEnd(sw11_dsAnim, [this] {
    if (ykq_dj) ReturnGoods(ykq_dj->name());
    Show(sw_pm);
  });
  CollectOnTap({ykq_dj});
  OnTap(sw_dz, [this] { ClickDianZha(); });
  OnTap(tx_dj, [this] { ClickTianXian(); });
}

void LV_11::ClickTianXian() {
  if (Shown(sw_ba)) Play(sw_xcAnim);
  else Collect(tx_dj);
}

void LV_11::ClickDianZha() {
  if (Shown(sw_dzAnim)) return;
  StopTaps(sw_dz);
  Show(sw_dz2);
  Hide(sw_dz3);
  Show(dark);
  Play(sw_dzAnim);
}

void LV_11::LightsBack() {
  Hide(dark);
  Hide(sw_dz2);
  Show(sw_dz3);
}

void LV_11::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, tx_dj)) Show(sw_tx);
  else if (IsRemote(goodsName)) Play(Shown(sw_tx) ? sw_dsAnim : sw11_dsAnim);
}
