/*
 * Chains unlocks: tapping a canvas group enables its toggle, ys_dj switches sw_ct on, and toggling
 * sw_yg3 plays the failing clip.
 */
#include "game/levels/LV_14.h"

RR_REGISTER(LV_14)

void LV_14::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_maAnim});
  CollectOnTap({ys_dj, ykq_dj});
  UnlockOnTap(sw_xyg1, sw_yg1);
  UnlockOnTap(sw_xyg2, sw_yg2);
  UnlockOnTap(sw_xyg3, sw_yg3);
  OnToggle(sw_yg3, [this] { Play(sw_maAnim); });
}

void LV_14::UnlockOnTap(const Group& group, const Toggle& button) {
  // Both refs are captured by copy because the handler outlives this call.
  OnTap(group, [group, button] {
    if (engine::CanvasGroup* g = group.get()) g->alpha = 1;
    if (RadioButton* b = button.get()) b->interactable = true;
  });
}

void LV_14::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, ys_dj)) {
    if (RadioButton* ct = sw_ct.get()) ct->SetValue(true);
  } else if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  }
}
