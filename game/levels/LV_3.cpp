#include "game/levels/LV_3.h"

#include "engine/ui/CanvasGroup.h"
#include "game/anim/CommonAnimation.h"
#include "game/audio/AudioManager.h"
#include "game/levels/LevelTaps.h"
#include "game/play/MenuFrame.h"
#include "game/shell/GameController.h"
#include "game/ui/GameTool.h"

RR_REGISTER(LV_3)

void LV_3::Bind(engine::ClassBinder<LV_3>& b) {
  b.base<LevelFrame>()
      .field("ykq_dj", &LV_3::ykq_dj)
      .field("tx_dj", &LV_3::tx_dj)
      .field("sw_pm", &LV_3::sw_pm)
      .field("sw_tx", &LV_3::sw_tx)
      .field("sw_hua", &LV_3::sw_hua)
      .field("sw_jqr", &LV_3::sw_jqr)
      .field("sw_dsAnim", &LV_3::sw_dsAnim)
      .field("sw3_dsAnim", &LV_3::sw3_dsAnim);
}

void LV_3::Open() {
  LevelFrame::Open();
  if (sw_jqr) sw_jqr->onValueChange = CallBack<bool>::From<&LV_3::RobotTouched>(this);
  if (sw_dsAnim) sw_dsAnim->onEndPlayEvent = CallBack<>::From<&LV_3::Pass>(this);
  if (sw3_dsAnim) sw3_dsAnim->onEndPlayEvent = CallBack<>::From<&LV_3::GiveRemoteBack>(this);
  levels::CollectOnTap(this, ykq_dj.get());
  levels::CollectOnTap(this, tx_dj.get());
  levels::OnTap(sw_hua.get(), CallBack<>::From<&LV_3::ClickHua>(this));
}

void LV_3::ClickHua() {
  engine::SceneObject* hua = sw_hua.get();
  if (!hua) return;
  if (GameController* gc = GameController::Instance()) gc->isInput = false;
  levels::OnTap(hua, nullptr);
  const engine::Vector3 p = hua->transform()->localPosition();
  AudioManager::Instance().PlayTempSound(AudioSoundType::yidong_shiban_duan, 0, false, false);
  CommonAnimation* slide = GameTool::GetCom<CommonAnimation>(hua);
  slide->point = true;
  slide->pointList.push_back(p);
  slide->pointList.push_back(engine::Vector3{p.x, p.y - kHuaDrop, 0});
  slide->pointEndAction = CallBack<>::From<&LV_3::HuaMoved>(this);
  slide->Play();
}

void LV_3::HuaMoved() {
  if (GameController* gc = GameController::Instance()) gc->isInput = true;
}

void LV_3::RobotTouched(bool) { OverFrame(false, "sw_sb", 1, false); }

void LV_3::GiveRemoteBack() {
  if (MenuFrame* hud = MenuFrame::Instance(); hud && ykq_dj)
    hud->ResetGoods(ykq_dj->name(), UseGoodsCall());
}

void LV_3::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (ykq_dj && goodsName == ykq_dj->name()) {
    MyAnimEvent* clip = sw_tx && sw_tx->activeSelf() ? sw_dsAnim.get() : sw3_dsAnim.get();
    if (clip) clip->Play();
  } else if (tx_dj && goodsName == tx_dj->name()) {
    if (sw_tx) sw_tx->SetActive(true);
    if (sw_pm)
      if (auto* cg = sw_pm->GetComponent<engine::CanvasGroup>()) cg->alpha = 1;
  }
}

void LV_3::Pass() { OverFrame(true, "sw_cg", 1, false); }
