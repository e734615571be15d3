/*
 * Turns taps on the two pan buttons into MoveBack calls on the level on show, which is looked up
 * at each tap, so a change of level needs no new wiring.
 */
#include "game/play/MenuMovePanel.h"

#include "game/play/LevelFrame.h"
#include "game/shell/FrameManager.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(MenuMovePanel)

void MenuMovePanel::Bind(engine::ClassBinder<MenuMovePanel>& b) {
  b.field("leftBtn", &MenuMovePanel::leftBtn).field("rightBtn", &MenuMovePanel::rightBtn);
}

namespace {
LevelFrame* LevelOnShow() {
  FrameManager* fm = FrameManager::Instance();
  LevelFrame* level = fm ? fm->CurrentFrame() : nullptr;
  return FrameManager::IsShowing(level) ? level : nullptr;
}
}  // namespace

void MenuMovePanel::Open() {
  if (UIEventListener* l = UIEventListener::Get(leftBtn.get()))
    l->onClick = MakeCallBack<&MenuMovePanel::ClickLeft>(this);
  if (UIEventListener* r = UIEventListener::Get(rightBtn.get()))
    r->onClick = MakeCallBack<&MenuMovePanel::ClickRight>(this);
}

void MenuMovePanel::ClickLeft() {
  if (LevelFrame* level = LevelOnShow()) level->MoveBack(true);
}

void MenuMovePanel::ClickRight() {
  if (LevelFrame* level = LevelOnShow()) level->MoveBack(false);
}

void MenuMovePanel::ShowHide(bool isOn) {
  LevelFrame* level = LevelOnShow();
  // Passing true is only a request: the panel appears if a level is on show and its isMove is set,
  // while false hides it in either case.
  gameObject()->SetActive(isOn && level && level->isMove);
}
