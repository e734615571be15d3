/*
 * Gathers key names in curPwd, checks them at full length and plays the matching clip.
 * ClickGangQin serves both opening and closing, so either one starts an empty entry with the lamps
 * lit.
 */
#include "game/levels/LV_13.h"

RR_REGISTER(LV_13)

void LV_13::Open() {
  LevelFrame::Open();
  Hide(sw_back);
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_zmAnim}, "sw10_sb");
  AtEnd(sw_jlAnim, [this] {
    CollectRemote();
    StopTaps(sw_gq);
  });
  OnTap(sw_gq, [this] { ClickGangQin(true); });
  OnTap(sw_backBtn, [this] { ClickGangQin(false); });
  for (const Obj& key : qingJianList) OnTapObject(key, [this](engine::SceneObject* k) { ClickQinjian(k); });
}

void LV_13::ClickGangQin(bool isOn) {
  Show(sw_back, isOn);
  ShowPanArrows(!isOn);
  curPwd.clear();
  for (const Obj& deng : dengList) Show(deng);
}

void LV_13::ClickQinjian(engine::SceneObject* key) {
  if (!key) return;
  // The length before appending is the lamp index: the first key puts out lamp 0, the seventh lamp
  // 6.
  if (curPwd.size() < dengList.size()) Hide(dengList[curPwd.size()]);
  curPwd += key->name();
  if (curPwd.size() != truePwd.size()) return;
  Play(curPwd == truePwd ? sw_jlAnim : sw_zmAnim);
  ClickGangQin(false);
}

void LV_13::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (IsRemote(goodsName)) Play(sw_dsAnim);
}
