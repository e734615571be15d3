/*
 * Runs the lamp door around one shared position, curNum. ClickAnNiu steps it through dengList and
 * SelectGo moves the light, while each change of the sw_men toggle runs ClickMen, which picks a
 * clip or object for that position. ClickXingxing counts the stars taken, and that count ends the
 * supply at kStarsWanted.
 */
#include "game/levels/LV_21.h"

#include "engine/anim/Animator.h"

RR_REGISTER(LV_21)

void LV_21::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_maAnim, sw_baAnim}, "sw8_sb");
  // The unlock clip keeps its last frame: with the animator off, nothing restarts it.
  AtEnd(sw_jsAnim, [this] {
    if (MyAnimEvent* js = sw_jsAnim.get())
      if (engine::Animator* animator = js->MyAnim()) animator->setEnabled(false);
  });
  CollectOnTap({d_an, d_ykq});
  OnTap(sw_an, [this] { ClickAnNiu(); });
  OnTap(sw_30, [this] { ClickNumber(); });
  OnTap(sw_menx, [this] { ClickXingxing(); });
  OnToggle(sw_men, [this](bool isOn) { ClickMen(isOn); });
  for (const Obj& lamp : dengList) Hide(lamp);
  if (!dengList.empty()) SelectGo(dengList.front());
  Hide(sw_xx1);
  Hide(sw_xx0);
}

void LV_21::SelectGo(const Obj& lamp) {
  Hide(selectgo);
  selectgo = lamp;
  Show(selectgo);
}

void LV_21::ClickAnNiu() {
  // The lamp stays put while the door is open, so what was revealed keeps matching curNum.
  const bool doorOpen = sw_men && sw_men->isTrue && !Shown(dlGrid);
  if (doorOpen || dengList.empty()) return;
  ++curNum;
  // With five lamps the positions are 0 to 4, and the step after 4 gives 0.
  if (curNum > static_cast<int>(dengList.size()) - 1) curNum = 0;
  SelectGo(dengList[static_cast<size_t>(curNum)]);
}

void LV_21::ClickMen(bool isOn) {
  // Hidden first on both opening and closing, so nothing lingers from another position; the switch
  // below shows again whatever curNum calls for.
  Hide(sw_menx);
  Hide(sw_ldl);
  Show(dlGrid, !isOn);
  switch (curNum) {
    case kMotherAt: Play(sw_maAnim); break;
    case kNoteAt: Show(sw_ldl); break;
    case kFatherAt: Play(sw_baAnim); break;
    case kStarAt: Show(sw_menx, getXingNum < kStarsWanted); break;
    default: break;
  }
}

void LV_21::ClickXingxing() {
  ++getXingNum;
  Hide(sw_menx);
  // First star fills the first slot, the second one the other.
  Show(sw_xx1, Shown(sw_xx0));
  Show(sw_xx0);
  if (Shown(sw_xx0) && Shown(sw_xx1)) Play(sw_agAnim);
}

void LV_21::ClickNumber() {
  // Closing the door runs the position check once more.
  if (RadioButton* door = sw_men.get()) door->SetValue(false);
  Hide(sw_30);
  Play(sw_jsAnim);
  FoundSecretStep(1);
}

void LV_21::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_an)) {
    Show(sw_an);
  }
}
