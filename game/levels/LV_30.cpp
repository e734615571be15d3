/*
 * Switches between two panels: a tap on sw_heiAnim swaps panel1 for panel2, and BackToRoom
 * reverses the swap. The board reports back through two callbacks, one for the remote and one for
 * failure.
 */
#include "game/levels/LV_30.h"

RR_REGISTER(LV_30)

void LV_30::Open() {
  LevelFrame::Open();
  if (match) match->Open();
  PlayMusic(AudioSoundType::BG2);
  // The last level ends the story: its pass says good night.
  passSound = AudioSoundType::wanan;
  PassAtEnd(sw_dsAnim, "sw30_cg");
  AtEnd(sw_dpAnim, [this] {
    Play(sw_heiAnim);
    ShowPanArrows(false);
  });
  CollectOnTap({d_qjf});
  OnTap(sw_dp, [this] { Play(sw_dpAnim); });
  OnTap(sw_heiAnim, [this] {
    Hide(panel1);
    Show(panel2);
    BackInit();
    Hide(sw_heiAnim);
    ShowPanArrows(true);
  });
  if (ClickMatching* board = match.get()) {
    board->ykqCall = Live([this] {
      CollectRemote();
      // The return waits for the confirmation, so the board stays in view while the remote is
      // being presented.
      OnNextConfirm([this] { BackToRoom(); });
    });
    board->endCall = CallBack<std::string>::Guarded(this, [this](const std::string& picture) { FailLevel(picture); });
  }
  Hide(panel2);
}

void LV_30::BackToRoom() {
  BackInit();
  Show(panel1);
  Hide(panel2);
  ShowPanArrows(true);
}

void LV_30::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (IsRemote(goodsName)) Play(sw_dsAnim);
}
