/*
 * Keeps the antenna's state in the visibility of sw_tx: UseGoods shows it when tx_dj is used and
 * reads it to choose the remote's clip.
 */
#include "game/levels/LV_3.h"

#include "engine/ui/CanvasGroup.h"

RR_REGISTER(LV_3)

void LV_3::Open() {
  LevelFrame::Open();
  FailOnToggle({sw_jqr});
  PassAtEnd(sw_dsAnim);
  AtEnd(sw3_dsAnim, [this] {
    if (ykq_dj) ReturnGoods(ykq_dj->name());
  });
  CollectOnTap({ykq_dj, tx_dj});
  OnTap(sw_hua, [this] { ClickHua(); });
}

void LV_3::ClickHua() {
  engine::SceneObject* hua = sw_hua.get();
  if (!hua) return;
  SetInput(false);
  StopTaps(sw_hua);
  const engine::Vector3 p = hua->transform()->localPosition();
  PlayTempSound(AudioSoundType::yidong_shiban_duan);
  // From y = 100 the painting ends at 100 - 285 = -185; input stays off until the slide is over.
  Slide(sw_hua, {p.x, p.y - kHuaDrop, 0}, [] { SetInput(true); });
}

void LV_3::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (IsRemote(goodsName)) {
    Play(Shown(sw_tx) ? sw_dsAnim : sw3_dsAnim);
  } else if (Is(goodsName, tx_dj)) {
    Show(sw_tx);
    if (sw_pm)
      if (auto* cg = sw_pm->GetComponent<engine::CanvasGroup>()) cg->alpha = 1;
  }
}
