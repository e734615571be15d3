/*
 * Wires the taps and clip ends of the dart level and routes a dropped dart by the name of its
 * zone. A dart at the board goes through stages: Throw plays the flight, whose end runs a result
 * method that shows the stuck dart; TouZhiAnimEnd lets the current turn run out; Hit plays the
 * impact, runs the result's callback and schedules TurnAgain. The flag m_turning links these
 * stages by telling whether there is a turn to wait for.
 */
#include "game/levels/LV_20.h"

#include "engine/ui/CanvasGroup.h"

RR_REGISTER(LV_20)

void LV_20::Open() {
  LevelFrame::Open();
  PassAtEnd(sw_dsAnim);
  FailAtEnd({sw_baAnim});
  FailAtEnd({sw_maAnim}, "sw8_sb");
  FailAtEnd({sw_gwAnim}, "sw20_sb");
  AtEnd(sw_xyyAnim, [this] {
    MoveBack2(false);
    After(kStarAfterPan, [this] { StarNum(); });
  });
  CollectOnTap({d_hb, d_lb, d_ykq, d_huib});
  OnTap(d_fb, [this] {
    Collect(d_fb);
    Hide(sw_sgAnim);
  });
  // Read from the board itself: if it is unset or not looping, the first dart hits without
  // waiting.
  m_turning = sw_xzAnim && sw_xzAnim->isLoop;
}

void LV_20::StarNum() {
  ++curxxNum;
  Show(sw_xx0, curxxNum > 0);
  Show(sw_xx1, curxxNum > 1);
  Show(sw_xx2, curxxNum > 2);
  if (Shown(sw_xx0) && Shown(sw_xx1) && Shown(sw_xx2)) {
    Play(sw_sgAnim);
    SetInput(false);
    After(kStarLock, [] { SetInput(true); });
  }
}

void LV_20::TouZhiAnimEnd(const CallBack<>& callBack) {
  SetInput(false);
  CommonAnimation* board = sw_xzAnim.get();
  // A board that is not turning (it stopped for the previous hit and has not turned on yet)
  // would never reach the end of a turn: the dart hits at once instead of waiting for ever.
  if (!board || !m_turning) {
    Hit(callBack);
    return;
  }
  board->isLoop = false;
  board->angleEndAction = Live([this, callBack] {
    // Dropped before Hit, because TurnAgain returns early while the flag is still set.
    m_turning = false;
    Hit(callBack);
  });
}

void LV_20::Hit(const CallBack<>& callBack) {
  AtEnd(sw_zpAnim, [this, callBack] {
    if (callBack) callBack();
    After(kTurnAgainAfter, [this] { TurnAgain(); });
  });
  Play(sw_zpAnim);
}

void LV_20::TurnAgain() {
  CommonAnimation* board = sw_xzAnim.get();
  // Two hits on a stopped board schedule two restarts; the second finds m_turning set and leaves
  // the running turn alone.
  if (!board || m_turning) return;
  board->isLoop = true;
  // Without this, a later turn's end could run Hit again with the old dart's callback.
  board->angleEndAction = nullptr;
  m_turning = true;
  board->Play();
}

void LV_20::Throw(const engine::SpritePtr& dart, const CallBack<>& result) {
  if (engine::Image* flying = sw_tzfb.get()) flying->sprite = dart;
  AtEnd(sw_tzAnim, result);
  Play(sw_tzAnim);
}

void LV_20::OnPoster(const engine::SpritePtr& dart) {
  if (engine::Image* stuck = sw_hpfb.get()) stuck->sprite = dart;
  Play(sw_hpAnim);
}

void LV_20::UseGoods(const std::string& goodsName, engine::SceneObject* zoneGo) {
  const std::string zone = zoneGo ? zoneGo->name() : std::string();
  if (IsRemote(goodsName)) {
    Play(sw_dsAnim);
  } else if (Is(goodsName, d_hb)) {
    if (zone == kPosterZone) OnPoster(sp_hb);
    else if (zone == kSheepZone) Play(sw_xyyAnim);
    else if (zone == kBoardZone) Throw(sp_hb, Live([this] { YellowResult(); }));
  } else if (Is(goodsName, d_fb)) {
    // For this colour each zone but the poster, even a null one, means a throw at the board;
    // yellow needs the exact zone name.
    if (zone == kPosterZone) OnPoster(sp_fb);
    else Throw(sp_fb, Live([this] { PinkResult(); }));
  } else if (Is(goodsName, d_lb)) {
    if (zone == kPosterZone) OnPoster(sp_lb);
    else Throw(sp_lb, Live([this] { BlueResult(); }));
  } else if (Is(goodsName, d_huib)) {
    if (zone == kPosterZone) OnPoster(sp_huib);
    else Throw(sp_huib, Live([this] { GreyResult(); }));
  }
}

void LV_20::YellowResult() {
  // Tested before huangfeibiao is shown: the first dart finds it hidden and shows only that one,
  // the second finds it shown and adds huangfeibiao1. In the reverse order one dart would show
  // both.
  Show(huangfeibiao1, Shown(huangfeibiao));
  Show(huangfeibiao);
  if (Shown(huangfeibiao) && Shown(huangfeibiao1) && d_hb) RemoveTarget(d_hb->name(), kBoardZone);
  TouZhiAnimEnd(Live([this] { StarNum(); }));
}

void LV_20::PinkResult() {
  AtFadeEnd(sw_men, [this] {
    if (engine::SceneObject* door = ObjectOf(sw_men))
      if (auto* cg = door->GetComponent<engine::CanvasGroup>()) cg->blocksRaycasts = true;
  });
  Show(fenfeibiao);
  TouZhiAnimEnd(Live([this] { Play(sw_men); }));
}

void LV_20::BlueResult() {
  Show(lanfeibiao);
  TouZhiAnimEnd(Live([this] { Play(sw_baAnim); }));
}

void LV_20::GreyResult() {
  Show(huifeibiao);
  TouZhiAnimEnd(Live([this] { Play(sw_gwAnim); }));
}
