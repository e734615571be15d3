#include "game/levels/LV_4.h"

#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "game/levels/LevelTaps.h"

RR_REGISTER(LV_4)

void LV_4::Bind(engine::ClassBinder<LV_4>& b) {
  b.base<LevelFrame>()
      .field("hsq_dj", &LV_4::hsq_dj)
      .field("lsy_dj", &LV_4::lsy_dj)
      .field("nw_dj", &LV_4::nw_dj)
      .field("fb_dj", &LV_4::fb_dj)
      .field("ysz_dj", &LV_4::ysz_dj)
      .field("ykq_dj", &LV_4::ykq_dj)
      .field("sw_hyj_xiao", &LV_4::sw_hyj_xiao)
      .field("sw_yg", &LV_4::sw_yg)
      .field("sw_zhu", &LV_4::sw_zhu)
      .field("sw_hyj", &LV_4::sw_hyj)
      .field("sw_hz", &LV_4::sw_hz)
      .field("sw_dsAnim", &LV_4::sw_dsAnim);
}

void LV_4::Open() {
  LevelFrame::Open();
  if (sw_dsAnim) sw_dsAnim->onEndPlayEvent = CallBack<>::From<&LV_4::Pass>(this);
  if (sw_zhu) sw_zhu->alphaEndAction = CallBack<>::From<&LV_4::ZhuGone>(this);
  if (sw_hyj) sw_hyj->alphaEndAction = CallBack<>::From<&LV_4::HyjArrived>(this);
  if (sw_hz) sw_hz->alphaEndAction = CallBack<>::From<&LV_4::HzShown>(this);
  if (sw_yg) sw_yg->onValueChange = CallBack<bool>::From<&LV_4::WardrobeOpened>(this);
  for (engine::SceneObject* go : {hsq_dj.get(), lsy_dj.get(), nw_dj.get(), fb_dj.get(), ysz_dj.get(), ykq_dj.get()})
    levels::CollectOnTap(this, go);
  if (sw_zhu)
    levels::OnTap(sw_zhu->gameObject(), CallBack<>::From<&LV_4::PlayZhu>(this));
}

void LV_4::PlayZhu() {
  if (sw_zhu) sw_zhu->Play();
}

void LV_4::ZhuGone() {
  if (sw_zhu) sw_zhu->gameObject()->SetActive(false);
  if (sw_hyj) sw_hyj->Play();
}

void LV_4::HyjArrived() {
  if (!sw_hyj) return;
  if (auto* zone = sw_hyj->gameObject()->GetComponent<engine::Collider2D>()) zone->setEnabled(true);
}

void LV_4::HyjGone() {
  if (sw_hyj) sw_hyj->gameObject()->SetActive(false);
  if (sw_hz) sw_hz->Play();
}

void LV_4::HzShown() {
  if (!sw_hz) return;
  if (engine::CanvasGroup* cg = sw_hz->cg.get()) {
    cg->blocksRaycasts = true;
    cg->interactable = true;
  }
}

void LV_4::WardrobeOpened(bool) { OverFrame(false, "sw_sb", 1, false); }

void LV_4::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (ykq_dj && goodsName == ykq_dj->name()) {
    if (sw_dsAnim) sw_dsAnim->Play();
    return;
  }
  ++getGoodsNun;
  if (getGoodsNun < kGoodsWanted) return;
  if (sw_hyj_xiao) sw_hyj_xiao->SetActive(true);
  if (CommonAnimation* hyj = sw_hyj.get()) {
    hyj->alphaDelayTime = 1;
    hyj->alphaList.clear();
    hyj->alphaList.push_back(1);
    hyj->alphaList.push_back(0);
    hyj->alphaEndAction = CallBack<>::From<&LV_4::HyjGone>(this);
    hyj->Play();
  }
}

void LV_4::Pass() { OverFrame(true, "sw_cg", 1, false); }
