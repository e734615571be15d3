/*
 * A feeding runs from UseGoods, which places both clips over the mouth and compares its name with
 * MouthOf, to WeiShiNum when the right clip ends; there the mouth is retired and counted.
 */
#include "game/levels/LV_9.h"

RR_REGISTER(LV_9)

void LV_9::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_ysAnim}, "sw9_sb");
  CollectOnTap({mht_dj, mxc_dj, tls_dj, ykq_dj});
}

std::string LV_9::MouthOf(const std::string& goodsName) const {
  if (Is(goodsName, mht_dj)) return "sw9_zui2";
  if (Is(goodsName, mxc_dj)) return "sw9_zui3";
  if (Is(goodsName, tls_dj)) return "sw9_zui1";
  return "";
}

void LV_9::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  // Tested before the zone, so the remote works without one.
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
    return;
  }
  if (!zoneGo) return;
  // Both clips go to the mouth and hide it while they play, before the food is even looked at.
  const engine::Vector3 mouth = zoneGo->transform()->localPosition();
  for (const Clip& clip : {sw_wsAnim, sw_ysAnim})
    if (MyAnimEvent* c = clip.get()) {
      c->gameObject()->transform()->setLocalPosition(mouth);
      c->startObject = zoneGo;
    }
  const engine::Ref<engine::SceneObject> fed(zoneGo);
  AtEnd(sw_wsAnim, [this, fed] { WeiShiNum(fed.get()); });

  const std::string expected = MouthOf(goodsName);
  // An unknown name stops here: the clips have moved, but nothing plays.
  if (expected.empty()) return;
  Play(zoneGo->name() == expected ? sw_wsAnim : sw_ysAnim);
}

void LV_9::WeiShiNum(engine::SceneObject* zoneGo) {
  if (!zoneGo) return;
  if (auto* image = zoneGo->GetComponent<engine::Image>()) image->sprite = sw_xiao;
  zoneGo->SetActive(true);
  zoneGo->setName(kFedName);
  ++curNum;
  if (curNum >= kFed) {
    SetInput(false);
    // The unlocking handler is set before the fade starts, as input stays locked until it runs.
    AtFadeEnd(sw_hz, [] { SetInput(true); });
    Play(sw_hz);
  }
}
