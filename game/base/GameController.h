#pragma once
// The one component that drives the game: start-up, the first frame, the tap effect and the
// after-frame work (event bus clean-up, scheduler pass, back key). It sits in the scene next to
// the root canvas. Declared here, in the game's base, because every layer reads its state
// (isInput, the current level, the language); its lifecycle, which wires the subsystems together,
// is defined at the top of the game (game/GameControllerFlow.cpp).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/framework/CallBack.h"

namespace engine {
class SceneObject;
}
class ClickEffects;

class GameController : public engine::Component {
  RR_COMPONENT(GameController)

public:
  // Key for the encrypted plug-in configuration; a build setting (RR_ENCRYPT_KEY).
  static const std::string m_EncryptKey;

  // The first controller created in the current Runtime; null before that (and once it is gone).
  static GameController* Instance();

  bool isInput = true;
  std::string gameLanguage;
  std::vector<std::string> androidName;

  int CurLevel() const { return m_curLevel; }
  void CurLevel(int level) { m_curLevel = level; }
  float UIScale() const { return m_UIScale; }

  // Back-key handlers, in the order added. add and remove each replace the whole list in one
  // step under a lock, so the plug-in may register from its own thread while the main thread
  // polls; a poll runs the list as it stood when the key was seen.
  struct EscapeEvent {
    void add(const CallBack<>& handler) const;
    void remove(const CallBack<>& handler) const;
    size_t count() const;
    void Invoke() const;
  };
  static constexpr EscapeEvent EscapeButtonMethod{};

  // Outbound links (bound to buttons).
  void OtherGame(engine::SceneObject* go);
  void MoerGame();
  void DianZan();

  // The screen adaptation for a screen of w × h pixels: canvas units per screen pixel.
  static float ComputeUIScale(float w, float h);
  // Channel configuration asset for a store-channel name.
  static std::string ChannelConfigPath(const std::string& channelName);
  // "ch", "jp" or "en" for a system language.
  static std::string GameLanguageFor(int systemLanguage);

  // Tap-effect pool (oldest first).
  const std::vector<engine::Ref<ClickEffects>>& effects() const { return effectList; }

  int ExecutionOrder() const override { return 32000; }  // after every other LateUpdate
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // UIScale follows the screen, as a start at the new size would compute it.
  void OnScreenChanged() override;

private:
  // The first controller of the runtime becomes GameController::Instance.
  void BecomeInstance();
  void ConnectSdkHost();
  void initChannel();
  void checkEscapeButton();
  void Create(engine::Vector2 mousePos);
  void _calculateScreenAdaptation();

  std::vector<engine::Ref<ClickEffects>> effectList;
  int m_curLevel = 0;
  float m_UIScale = 0;
};
