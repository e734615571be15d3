/*
 * Init fills one tile from its level record and the unlock record: lock state first, then marks,
 * number and colour. Taps go to the panel, which decides between selecting and opening; a locked
 * tile passes none on.
 */
#include "game/menu/MainSelectItem.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/DataManage.h"
#include "game/menu/MainSelectPanel.h"
#include "game/ui/GameTool.h"

RR_REGISTER(MainSelectItem)

void MainSelectItem::Bind(engine::ClassBinder<MainSelectItem>& b) {
  b.field("select", &MainSelectItem::select)
      .field("lv", &MainSelectItem::lv)
      .field("select_lv", &MainSelectItem::select_lv)
      .field("lockMark", &MainSelectItem::lockMark)
      .field("passMark", &MainSelectItem::passMark);
}

void MainSelectItem::Init(const ::LevelData& level, MainSelectPanel* panel) {
  levelData = level;
  grid = panel;
  const BarrierData& barrier = DataManage::Instance().GetBarrierData();
  engine::Image* image = GetComponent<engine::Image>();
  // With unlockLevel 4, level 4 is open and level 5 is locked (4 < 5); level 30 needs both unlock
  // flags as well.
  const bool locked = barrier.unlockLevel < level.id || (level.id == 30 && !(barrier.unlock1 && barrier.unlock2));
  if (locked) {
    // isOn is only ever cleared here, so an open tile relies on its initial true.
    isOn = false;
    if (image) image->color = engine::Color(0.5f, 0.5f, 0.5f, 1);
  }
  // Grey alone does not tell a locked level from a dim one, nor a passed level from an open one.
  if (lockMark) lockMark->SetActive(locked);
  if (passMark) passMark->SetActive(!locked && level.isPass);
  SelectItem(false);
  const std::string number = std::to_string(level.id);
  if (lv) lv->text = number;
  if (select_lv) select_lv->text = number;
  gameObject()->setName(number);
  gameObject()->SetActive(true);
  // Comes after the grey so that it wins: with one flag set, level 30 is tinted yet still locked.
  // If the colour does not parse, the current one stays.
  if ((level.id == 21 || level.id == 30) && (barrier.unlock1 || barrier.unlock2) && image)
    image->color = GameTool::HexToColor("E4C28FFF").value_or(image->color);
}

void MainSelectItem::SelectItem(bool on) {
  if (select) select->SetActive(on);
}

void MainSelectItem::OnPointerClick(engine::PointerEventData&) {
  if (!isOn) return;
  if (MainSelectPanel* panel = grid.get()) panel->CurLevelItem(this);
}
