/*
 * Open loads the game data, fills in the title picture and the level grid, sets the sound switch,
 * wires the buttons and starts the music. From then on the screen reacts to taps, passing them on
 * to the grid, the game controller, the audio manager, the node manager or the store plugin. A
 * missing button or panel is skipped, so the rest can still be set up.
 */
#include "game/menu/MainFrame.h"

#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/data/DataManage.h"
#include "game/data/SaveFailure.h"
#include "game/data/UtilPath.h"
#include "game/menu/MainSelectPanel.h"
#include "game/shell/BeginNode.h"
#include "game/base/GameController.h"
#include "game/shell/NodeManager.h"
#include "game/sdk/TQPluginSDK.h"
#include "game/ui/GameTool.h"
#include "game/ui/UIEventListener.h"

RR_REGISTER(MainFrame)

void MainFrame::Bind(engine::ClassBinder<MainFrame>& b) {
  b.base<Frame>()
      .field("audioBtn", &MainFrame::audioBtn)
      .field("title", &MainFrame::title)
      .field("startBtn", &MainFrame::startBtn)
      .field("dianZanBtn", &MainFrame::dianZanBtn)
      .field("openingBtn", &MainFrame::openingBtn)
      .field("moergameBtn", &MainFrame::moergameBtn)
      .field("selectPanel", &MainFrame::selectPanel)
      .method("ClickOppoMore", &MainFrame::ClickOppoMore);
}

namespace {
void OnClick(engine::SceneObject* go, const CallBack<>& action) {
  // Assigning replaces any earlier handler, and a null object is skipped, so callers can pass an
  // unbound reference.
  if (go) UIEventListener::Get(go, AudioSoundType::None)->onClick = action;
}
void OpenIntroduction() { NodeManager::OpenNode<BeginNode>(true, true); }
void RateGame() {
  if (GameController* gc = GameController::Instance()) gc->DianZan();
}
}  // namespace

void MainFrame::Open() {
  Frame::Open();
  if (MainSelectPanel* panel = selectPanel.get()) panel->Init();
  // Has to come before the panel's Open, which builds its tiles from the level list and the unlock
  // record.
  DataManage::Instance().Init();
  SetTitleIcon();
  if (MainSelectPanel* panel = selectPanel.get()) panel->Open();
  if (engine::Toggle* toggle = audioBtn.get()) {
    // The state first, the listener after: showing the saved state must not mute or unmute.
    toggle->isOn(AudioManager::Instance().MusicMute());
    toggle->onValueChanged.AddListener(this, &MainFrame::AudioPlay);
  }
  // startBtn is an Image, so it needs its own null check before its object can be asked for.
  if (startBtn) OnClick(startBtn->gameObject(), CallBack<>::From<&MainFrame::ClickStart>(this));
  OnClick(dianZanBtn.get(), &RateGame);
  OnClick(openingBtn.get(), &OpenIntroduction);
  OnClick(moergameBtn.get(), CallBack<>::From<&MainFrame::ClickMoerGame>(this));
  AudioManager::Instance().PlayMusic(AudioSoundType::bg);
  ShowHideBtn(true);
}

void MainFrame::ClickStart() {
  if (MainSelectPanel* panel = selectPanel.get()) panel->Show();
  // Only the key's presence counts, not its value. It is written before the introduction opens, so
  // a later start goes straight to the grid even if level 1 is still the highest unlocked.
  if (DataManage::Instance().GetBarrierData().unlockLevel == 1 && !engine::PlayerPrefs::HasKey("isGet")) {
    engine::PlayerPrefs::SetInt("isGet", 1);
    // The introduction opens whatever the save returned.
    SaveFailure::Report(engine::PlayerPrefs::FilePath(), engine::PlayerPrefs::Save());
    NodeManager::OpenNode("BeginNode", true, true);
  }
}

void MainFrame::ClickMoerGame() {
  if (GameController* gc = GameController::Instance()) gc->MoerGame();
}

void MainFrame::ClickOppoMore() {
  // Without the plugin the tap does nothing.
  if (auto* other = TQPluginSDK::TQPluginSDKMgr::TQOtherSDKPlugin())
    other->CustomMethod("OppoGameCenter", "JumpLeisureSubject");
}

std::string MainFrame::TitleCode(const std::string& gameLanguage, int systemLanguage) {
  using L = engine::SystemLanguage;
  const auto sys = static_cast<L>(systemLanguage);
  // A Korean system changes en to ko; ch becomes ch1 there, as on every system not set to Chinese.
  if (gameLanguage == "en") return sys == L::Korean ? "ko" : "en";
  if (gameLanguage == "ch") return sys == L::Chinese ? "ch" : "ch1";
  if (gameLanguage == "jp") return "jp";
  return gameLanguage;
}

void MainFrame::SetTitleIcon() {
  engine::Image* image = title.get();
  GameController* gc = GameController::Instance();
  if (!image || !gc) return;
  const std::string code = TitleCode(gc->gameLanguage, static_cast<int>(engine::Application::systemLanguage()));
  // With ch on an English system the picture is ch1_mz under UtilPath::lang.
  GameTool::SetImageSprite(image, UtilPath::lang + code + "_mz", true);
}

void MainFrame::AudioPlay(bool isOn) { AudioManager::Instance().MuteAllSound(isOn); }

// openingBtn and moergameBtn are left as they are.
void MainFrame::ShowHideBtn(bool bo) {
  if (audioBtn) audioBtn->gameObject()->SetActive(bo);
  if (startBtn) startBtn->gameObject()->SetActive(bo);
  if (dianZanBtn) dianZanBtn->SetActive(bo);
}
