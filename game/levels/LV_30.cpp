/*
 * Moves the player between two panels and keeps the pan buttons in step. The end of the lamp clip
 * brings the dark and hides the buttons; a tap there swaps panel1 for panel2 and shows them again.
 * The board reports back through two callbacks.
 */
#include "game/levels/LV_30.h"

#include "game/audio/AudioManager.h"
#include "game/play/MenuFrame.h"
#include "game/play/MenuMovePanel.h"

RR_REGISTER(LV_30)

void LV_30::Bind(engine::ClassBinder<LV_30>& b) { BindFields(b.base<LevelFrame>()); }

void LV_30::ShowPanButtons(bool shown) {
  // Does nothing when there is no HUD or it has no pan panel.
  if (MenuFrame* hud = MenuFrame::Instance())
    if (MenuMovePanel* pan = hud->moveBtnPanel.get()) pan->ShowHide(shown);
}

void LV_30::Open() {
  LevelFrame::Open();
  if (match) match->Open();
  AudioManager::Instance().PlayMusic(AudioSoundType::BG2);
  PassAtEnd(sw_dsAnim, "sw30_cg");
  AtEnd(sw_dpAnim, [this] {
    Play(sw_heiAnim);
    ShowPanButtons(false);
  });
  CollectOnTap({d_qjf});
  OnTap(sw_dp, [this] { Play(sw_dpAnim); });
  OnTap(sw_heiAnim, [this] {
    Hide(panel1);
    Show(panel2);
    BackInit();
    Hide(sw_heiAnim);
    ShowPanButtons(true);
  });
  if (ClickMatching* board = match.get()) {
    board->ykqCall = Live([this] {
      CollectByName("d_ykq");
      // BackToRoom waits in the HUD's callback instead of running here, so panel2 stays up until
      // that fires.
      if (MenuFrame* hud = MenuFrame::Instance()) hud->getCallBack = Live([this] { BackToRoom(); });
    });
    board->endCall = CallBack<std::string>::Guarded(this, [this](const std::string& picture) { FailLevel(picture); });
  }
  Hide(panel2);
}

void LV_30::BackToRoom() {
  BackInit();
  Show(panel1);
  Hide(panel2);
  ShowPanButtons(true);
}

void LV_30::UseGoods(const std::string& goodsName, engine::SceneObject*) {
  if (goodsName == "d_ykq") Play(sw_dsAnim);
}
