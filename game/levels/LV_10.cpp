/*
 * Plays a turn-based sign game in which curNum counts the turns left and lastSpr carries the
 * player's sign into the next turn. CompareSign blocks input, shows both signs and schedules
 * ClearSprite or WinGame, each of which restores input. Close cancels both delayed calls.
 */
#include "game/levels/LV_10.h"

#include "engine/core/Log.h"

RR_REGISTER(LV_10)

void LV_10::Open() {
  LevelFrame::Open();
  ClearSprite();
  Display(numDisplay, Spr(curNum));
  FailAtEnd({sw_maAnim}, "sw10_sb");
  PassAtEnd(sw_dsAnim);
  CollectOnTap({ykq_dj});
  for (const Obj& btn : {jdBtn, stBtn, bBtn}) OnTapObject(btn, [this](engine::SceneObject* go) { CompareSign(go); });
}

void LV_10::Close() {
  LevelFrame::Close();
  // A turn's pause may still be running: its call must not reach a level that has gone.
  CancelAfter(MakeCallBack<&LV_10::ClearSprite>(this));
  CancelAfter(MakeCallBack<&LV_10::WinGame>(this));
}

engine::SpritePtr LV_10::Spr(int index) const {
  return index >= 0 && static_cast<size_t>(index) < sprList.size() ? sprList[static_cast<size_t>(index)] : nullptr;
}

void LV_10::Display(const Img& image, const engine::SpritePtr& sprite) {
  if (engine::Image* i = image.get()) i->sprite = sprite;
}

void LV_10::ClearSprite() {
  // Entry 0 of sprList doubles as the cleared sign and as the counter's picture when no turns are
  // left.
  Display(wjDisplay, Spr(0));
  Display(aiDisplay, Spr(0));
  SetInput(true);
}

// Anything not named like jdBtn or stBtn, a null object included, yields bu.
engine::SpritePtr LV_10::GetSprite(const engine::SceneObject* go) const {
  if (go && jdBtn && go->name() == jdBtn->name()) return jiandao;
  if (go && stBtn && go->name() == stBtn->name()) return shitou;
  return bu;
}

bool LV_10::CompareSprite(const engine::SpritePtr& ai, const engine::SpritePtr& wj) const {
  // Two unassigned sprites would compare equal, so an empty sign could otherwise pass for one of
  // the three.
  if (!ai || !wj) return false;
  return (ai == jiandao && wj == shitou) || (ai == shitou && wj == bu) || (ai == bu && wj == jiandao);
}

void LV_10::CompareSign(engine::SceneObject* go) {
  // After a win in the last turn the buttons are still live, but there is no turn left to play.
  if (curNum <= 0) return;
  --curNum;
  Debug::LogVerbose("当前次数：" + std::to_string(curNum));
  SetInput(false);
  Display(numDisplay, Spr(curNum));

  const engine::SpritePtr sign = GetSprite(go);
  // curNum is already lowered here: turns one to three see 5, 4 and 3 and copy, turns four to six
  // see 2, 1 and 0.
  if (curNum >= kCopyUntil) {
    lastSpr = sign;
    Display(wjDisplay, sign);
    Display(aiDisplay, sign);
    After(kTurnPause, MakeCallBack<&LV_10::ClearSprite>(this));
    return;
  }
  // Read before lastSpr is overwritten, or the player would always face the sign just tapped.
  const engine::SpritePtr ai = lastSpr;
  Display(aiDisplay, ai);
  lastSpr = sign;
  Display(wjDisplay, sign);
  // Tested before the turn count, so a win on the last turn still counts, while a draw there fails
  // like a loss.
  if (CompareSprite(ai, sign)) {
    After(kTurnPause, MakeCallBack<&LV_10::WinGame>(this));
  } else if (curNum == 0) {
    for (const Obj& btn : {bBtn, jdBtn, stBtn}) StopTaps(btn);
    Play(sw_maAnim);
    Play(sw_redAnim);
  } else {
    After(kTurnPause, MakeCallBack<&LV_10::ClearSprite>(this));
  }
}

void LV_10::WinGame() {
  SetInput(true);
  Show(sw10_xspkai);
  Play(sw_greenAnim);
}

void LV_10::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (IsRemote(goodsName)) Play(sw_dsAnim);
}
