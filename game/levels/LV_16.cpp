/*
 * Counts tapped canvas groups in curNum and mirrors the count in the ratio label. ClickCanvas
 * reveals a group and retires it, and the last find plays sw_ykqAnim. ClickYkq then collects the
 * remote and makes the groups invisible again.
 */
#include "game/levels/LV_16.h"

RR_REGISTER(LV_16)

void LV_16::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_maAnim}, "sw10_sb");
  OnTap(ykq_dj, [this] { ClickYkq(); });
  for (const auto& group : canvasList) {
    if (!group) continue;
    OnTap(group, [this, group] { ClickCanvas(group); });
    group->alpha = 0;
  }
  ShowRatio();
}

void LV_16::ClickCanvas(const engine::Ref<engine::CanvasGroup>& group) {
  engine::CanvasGroup* cg = group.get();
  // A found spot no longer takes taps; a tap that still slips through must not count it again.
  if (!cg || !cg->blocksRaycasts) return;
  ++curNum;
  cg->alpha = 1;
  cg->interactable = false;
  cg->blocksRaycasts = false;
  StopTaps(group);
  ShowRatio();
  // Each group counts once, so equality is met a single time; with fewer than kSpots groups in
  // canvasList it would never be met.
  if (curNum == kSpots) Play(sw_ykqAnim);
}

void LV_16::ClickYkq() {
  Hide(sw_ykqAnim);
  Collect(ykq_dj);
  for (const auto& group : canvasList)
    if (group) group->alpha = 0;
}

void LV_16::ShowRatio() {
  if (engine::Text* text = ratio.get()) text->text = std::to_string(curNum) + "/" + std::to_string(kSpots);
}

void LV_16::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  if (!IsRemote(goodsName) || !zoneGo) return;
  if (zoneGo->name() == kPassZone) Play(sw_dsAnim);
  else if (zoneGo->name() == kMotherZone) Play(sw_maAnim);
}
