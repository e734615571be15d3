/*
 * Open arms ykq_dj for collecting up front, so UseGoods only has to show it once jd_dj is used.
 */
#include "game/levels/LV_12.h"

RR_REGISTER(LV_12)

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
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  }
}
