#pragma once
// The title screen: title in the player's language, start (reveals the level grid), sound switch,
// rate, introduction and more-games buttons.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/shell/Frame.h"

namespace engine {
class Image;
class Toggle;
}  // namespace engine
class MainSelectPanel;

class MainFrame : public Frame {
  RR_COMPONENT(MainFrame)

public:
  engine::Ref<engine::Toggle> audioBtn;  // on means muted
  engine::Ref<engine::Image> title;
  engine::Ref<engine::Image> startBtn;
  engine::Ref<engine::SceneObject> dianZanBtn;
  engine::Ref<engine::SceneObject> openingBtn;
  engine::Ref<engine::SceneObject> moergameBtn;
  engine::Ref<MainSelectPanel> selectPanel;

  void Open() override;
  bool IsMainFrame() const override { return true; }
  // The store's game-centre page (bound by the frame's asset).
  void ClickOppoMore();

  // Title picture code for a game language and system language: "ko", "en", "ch", "ch1", "jp".
  static std::string TitleCode(const std::string& gameLanguage, int systemLanguage);

private:
  void ClickStart();
  void ClickMoerGame();
  void SetTitleIcon();
  void AudioPlay(bool isOn);
  void ShowHideBtn(bool bo);
};
