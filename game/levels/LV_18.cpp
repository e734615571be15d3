/*
 * Tracks three placed parts as flags and lets AllPlaced choose the remote's clip. UseGoods passes
 * each part's slot, picture and flag to Place, which updates them and calls DianChiBo to hide the
 * covering objects once all three are set.
 */
#include "game/levels/LV_18.h"

RR_REGISTER(LV_18)

void LV_18::Open() {
  LevelFrame::Open();
  FailAtEnd({sw_bzAnim}, "sw18_sb");
  PassAtEnd(sw_dsAnim);
  AtEnd(sw_ds18Anim, [this] {
    ReturnRemote();
    Show(sw_pm);
  });
  CollectOnTap({d_tz1, d_tz2, d_yl});
  ReturnRemote();
}

engine::SpritePtr LV_18::PictureOf(const Obj& goods) {
  const engine::Image* image = goods ? goods->GetComponent<engine::Image>() : nullptr;
  return image ? image->sprite : nullptr;
}

void LV_18::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (IsRemote(goodsName)) {
    Play(AllPlaced() ? sw_dsAnim : sw_ds18Anim);
  } else if (Is(goodsName, d_tz1)) {
    Place(zoneGo, sw_tz1, PictureOf(d_tz1), isOntz1);
  } else if (Is(goodsName, d_tz2)) {
    Place(zoneGo, sw_tz2, PictureOf(d_tz2), isOntz2);
  } else if (Is(goodsName, d_yl)) {
    Place(zoneGo, sw_yl, mSprite, isOnyl);
  }
}

void LV_18::Place(engine::SceneObject* zoneGo, const Img& slot, const engine::SpritePtr& picture, bool& flag) {
  if (!zoneGo) return;
  if (auto* image = zoneGo->GetComponent<engine::Image>()) image->sprite = picture;
  const engine::SceneObject* own = ObjectOf(slot);
  // Written on every placement, so a part that was right and is later put elsewhere loses its
  // flag. The slot is recognised by object name.
  flag = own && zoneGo->name() == own->name();
  DianChiBo();
  if (!flag) Play(sw_bzAnim);
}

void LV_18::DianChiBo() {
  if (!AllPlaced()) return;
  Hide(sw_dcb);
  Hide(sw_pm1);
}
