/*
 * Using cxb_dj swaps sw_ct for sw_cxb and points moveAction at the screen's Play; when the
 * screen's fade ends, ClearScreenHooks empties both hooks, so the screen is no longer driven from
 * here.
 */
#include "game/levels/LV_2.h"

RR_REGISTER(LV_2)

void LV_2::Open() {
  LevelFrame::Open();
  Show(sw_ct);
  Hide(sw_cxb);
  PassAtEnd(sw_dsAnim);
  CollectOnTap({cxb_dj, ykq_dj});
}

void LV_2::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, cxb_dj)) {
    Hide(sw_ct);
    Show(sw_cxb);
    if (CommonAnimation* screen = sw_pm.get()) {
      AtFadeEnd(sw_pm, CallBack<>::From<&LV_2::ClearScreenHooks>(this));
      moveAction = CallBack<>::From<&CommonAnimation::Play>(screen);
    }
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  }
}

void LV_2::ClearScreenHooks() {
  moveAction = nullptr;
  AtFadeEnd(sw_pm, nullptr);
}
