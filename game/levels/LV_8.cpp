/*
 * Goods are told apart by name, and the quilt also by zone and by whether the sleep clip is
 * showing, which is the only record here of the baby's state.
 */
#include "game/levels/LV_8.h"

RR_REGISTER(LV_8)

void LV_8::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_pqAnim}, "sw8_sb");
  FailAtEnd({sw_maAnim, sw_naiAnim});
  CollectOnTap({pq_dj, he_dj, lyg_dj});
  OnTap(dyx_dj, [this] {
    Collect(dyx_dj);
    if (RadioButton* lamp = sw_hmBtn.get()) lamp->SetValue(false);
  });
  OnTap(sw_nai, [this] { Play(sw_naiAnim); });
}

void LV_8::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (Is(goodsName, pq_dj)) {
    // No zone at all counts as a wrong place.
    if (!zoneGo || zoneGo->name() != kBabyZone) Play(sw_pqAnim);
    else Play(Shown(sw_rzAnim) ? sw_hmAnim : sw_maAnim);
  } else if (Is(goodsName, lyg_dj)) {
    // The pole brings down the very object it was used on, as a goods of that name.
    engine::Ref<engine::SceneObject> fetched(zoneGo);
    // Set again on each use, since the clip ends after this call and must collect the zone of that
    // use.
    AtEnd(sw_ygAnim, [this, fetched] { Collect(fetched); });
    Play(sw_ygAnim);
  } else if (Is(goodsName, he_dj)) {
    Play(sw_rzAnim);
  } else if (Is(goodsName, dyx_dj)) {
    Show(sw_dyx);
    Show(sw_pm);
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  }
}
