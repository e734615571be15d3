/*
 * Open wires clip endings and taps; UseGoods then carries state from one use to the next. The use
 * count unlocks the plate, the plate sets isOn, and isOn decides whether the remote puts sushi on
 * show.
 */
#include "game/levels/LV_7.h"

#include <algorithm>

RR_REGISTER(LV_7)

namespace {
constexpr const char* kSushi = "d7_ss";
}  // namespace

void LV_7::Open() {
  LevelFrame::Open();
  FailAtEnd({sw_guoAnim}, "sw7_sb0");
  FailAtEnd({sw_dyxAnim});
  FailAtEnd({sw_bzAnim}, "sw7_sb1");
  PassAtEnd(sw_dsAnim);
  CollectOnTap({pz_dj, ht_dj, mi_dj, lz_dj, dyx_dj});
  OnTap(sw_guo_dyx, [this] { Guo_dyxBtnClick(); });
  OnTap(sw_guo, [this] { Play(sw_guoAnim); });
  OnTap(shu_L, [this] { ClickShu(true); });
  OnTap(shu_R, [this] { ClickShu(false); });
  ReturnRemote();
}

void LV_7::Guo_dyxBtnClick() {
  // The failing clip waits for the player to confirm the goods-received panel.
  OnNextConfirm([this] {
    Hide(guo_steam);
    Play(sw_dyxAnim);
  });
  // Collected last, so the confirm handler is already in place when the panel comes up.
  Collect(sw_guo_dyx);
}

void LV_7::ClickShu(bool leftSide) {
  // The count moves even when that side's mouse is already out; only the clip is skipped then.
  const Obj& side = leftSide ? sk_L : sk_R;
  const Clip& run = leftSide ? fs_LAnim : fs_RAnim;
  // Clamped to 0..6: from 3, three left taps give 2, 1, 0, and the third one sets atEnd.
  curShuNum = leftSide ? std::max(kShuMin, curShuNum - 1) : std::min(kShuMax, curShuNum + 1);
  if (Shown(side)) return;
  const bool atEnd = curShuNum == (leftSide ? kShuMin : kShuMax);
  if (MyAnimEvent* clip = run.get())
    clip->onWinEvent = Live([this, atEnd, leftSide] {
      // A step that stops short of the end hides the mouse at the opposite hole, which it may have
      // just left.
      if (atEnd) Show(leftSide ? sk_L : sk_R);
      else Hide(leftSide ? sk_R : sk_L);
    });
  Play(run);
}

void LV_7::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (Is(goodsName, dyx_dj)) {
    Show(sw_pm);
    Show(sw_dyx);
  } else if (Is(goodsName, lz_dj)) {
    Play(sw_bzAnim);
  } else if (Is(goodsName, ht_dj) || Is(goodsName, mi_dj)) {
    ++getGoodsNum;
    Play(Is(goodsName, ht_dj) ? sw_htAnim : sw_miAnim);
    // Equality makes this fire once, as the count goes from 1 to 2.
    if (getGoodsNum == kPlateAfter) SetUsable(pz_dj, true);
  } else if (Is(goodsName, pz_dj)) {
    CollectByName(kSushi);
    isOn = true;
  } else if (IsRemote(goodsName)) {
    if (isOn) TakeGoods(kSushi);
    Show(sw_ss, isOn);
    Play(sw_dsAnim);
  }
}
