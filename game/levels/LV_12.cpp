/*
 * Makes the remote collectable in two steps: Open sets its tap handler up front, and cutting the
 * rope in UseGoods merely shows the object.
 */
#include "game/levels/LV_12.h"

RR_REGISTER(LV_12)

void LV_12::Bind(engine::ClassBinder<LV_12>& b) { BindFields(b.base<LevelFrame>()); }

void LV_12::Open() {
  LevelFrame::Open();
  FailAtEnd({sw_maAnim});
  PassAtEnd(sw_dsAnim);
  CollectOnTap({ykq_dj, jd_dj});
  OnTap(sw_meng, [this] { Play(sw_maAnim); });
}

void LV_12::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, jd_dj)) {
    Hide(sw_sz);
    Show(ykq_dj);
  } else if (Is(goodsName, ykq_dj)) {
    Play(sw_dsAnim);
  }
}
