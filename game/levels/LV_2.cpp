#include "game/levels/LV_2.h"

#include "game/levels/LevelTaps.h"

RR_REGISTER(LV_2)

void LV_2::Bind(engine::ClassBinder<LV_2>& b) {
  b.base<LevelFrame>()
      .field("cxb_dj", &LV_2::cxb_dj)
      .field("ykq_dj", &LV_2::ykq_dj)
      .field("sw_cxb", &LV_2::sw_cxb)
      .field("sw_ct", &LV_2::sw_ct)
      .field("sw_pm", &LV_2::sw_pm)
      .field("sw_dsAnim", &LV_2::sw_dsAnim);
}

void LV_2::Open() {
  LevelFrame::Open();
  if (sw_ct) sw_ct->SetActive(true);
  if (sw_cxb) sw_cxb->SetActive(false);
  if (sw_dsAnim) sw_dsAnim->onEndPlayEvent = CallBack<>::From<&LV_2::Pass>(this);
  levels::CollectOnTap(this, cxb_dj.get());
  levels::CollectOnTap(this, ykq_dj.get());
}

void LV_2::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (cxb_dj && goodsName == cxb_dj->name()) {
    if (sw_ct) sw_ct->SetActive(false);
    if (sw_cxb) sw_cxb->SetActive(true);
    if (CommonAnimation* screen = sw_pm.get()) {
      screen->alphaEndAction = CallBack<>::From<&LV_2::ClearScreenHooks>(this);
      moveAction = CallBack<>::From<&CommonAnimation::Play>(screen);
    }
  } else if (ykq_dj && goodsName == ykq_dj->name()) {
    if (sw_dsAnim) sw_dsAnim->Play();
  }
}

void LV_2::ClearScreenHooks() {
  moveAction = nullptr;
  if (sw_pm) sw_pm->alphaEndAction = nullptr;
}

void LV_2::Pass() { OverFrame(true, "sw_cg", 1, false); }
