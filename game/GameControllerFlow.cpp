// The game controller's start-up, per-frame work and outbound links. They wire every subsystem
// together (the first frame, the plug-in, the tap effect, the back key), so they are defined here
// at the top of the game, while the controller itself — the state that everything below reads,
// such as isInput and the current level — is declared in game/base.
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "game/anim/ClickEffects.h"
#include "game/base/GameController.h"
#include "game/base/ResourcesManager.h"
#include "game/data/DataManage.h"
#include "game/data/SaveFailure.h"
#include "game/data/UtilPath.h"
#include "game/framework/TQEventManager.h"
#include "game/framework/TQSchedule.h"
#include "game/menu/MainFrame.h"
#include "game/play/LTLocalization.h"
#include "game/shell/TipManager.h"
#include "game/sdk/ChannelManager.h"
#include "game/sdk/EXPluginSDKUtil.h"
#include "game/sdk/SdkHost.h"
#include "game/shell/FrameManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/InputUtils.h"
#include "game/ui/UIUtils.h"

// What the plug-in bridge reads back from the game; filled before the bridge starts.
void GameController::ConnectSdkHost() {
  // The hooks capture nothing and look up their targets at the moment of the call. The bridge may
  // therefore call one while there is no controller or frame manager, and gets a fallback: scale
  // 1, level 0 or a null camera.
  SdkHost& host = SdkHost::SP();
  host.uiScale = [] {
    GameController* gc = Instance();
    return gc ? gc->UIScale() : 1.f;
  };
  // Handlers join the same list that checkEscapeButton invokes, so the plug-in and the game share
  // one back key.
  host.addEscapeHandler = [](const CallBack<>& handler) { EscapeButtonMethod.add(handler); };
  host.localizedText = [](const std::string& key) -> std::optional<std::string> {
    std::string value = LTLocalization::GetText(key);
    // GetText reports an unknown key as text starting with "[NoDefine]". Only the start is tested,
    // so a real text with that word further in still passes.
    if (value.rfind("[NoDefine]", 0) == 0) return std::nullopt;
    return value;
  };
  host.curLevel = [] {
    GameController* gc = Instance();
    return gc ? gc->CurLevel() : 0;
  };
  // The two outputs are written only when the id is found; on false they keep the caller's values.
  host.getLevelHint = [](int id, bool& hint, bool& answer) {
    for (const LevelData& level : DataManage::Instance().levelList)
      if (level.id == id) {
        hint = level.hint;
        answer = level.answer;
        return true;
      }
    return false;
  };
  host.setLevelHint = [](int id, bool hint, bool answer) {
    DataManage& data = DataManage::Instance();
    for (LevelData& level : data.levelList)
      if (level.id == id) {
        // The loop variable is a reference, so the list itself changes first and SetLevelData then
        // receives the updated record. An unknown id changes nothing.
        level.hint = hint;
        level.answer = answer;
        data.SetLevelData(level);
        return;
      }
  };
  host.mainCamera = []() -> const engine::Camera* {
    FrameManager* fm = FrameManager::Instance();
    return fm ? fm->mainCamera.get() : nullptr;
  };
}

void GameController::Awake() {
  // Comes first because the SDK hooks find the controller through Instance().
  BecomeInstance();
  engine::Application::setTargetFrameRate(60);
  engine::Application::setRunInBackground(true);
  Tanquil::TQEventManager::Create();
  Tanquil::TQSchedule::Create();
  // The scale and the hooks must be in place before EXPluginSDKUtil::Init, since the bridge may
  // ask for uiScale as soon as it starts.
  _calculateScreenAdaptation();
  ConnectSdkHost();
  EXPluginSDKUtil::Init(m_EncryptKey);
  initChannel();
  if (FrameManager* fm = FrameManager::Instance()) fm->Init();
  else Debug::LogError("[ERROR] GameController: no FrameManager on the object \"Canvas\"");
}

void GameController::Start() {
  gameLanguage = GameLanguageFor(static_cast<int>(engine::Application::systemLanguage()));
  // Pictures with words and spoken clips come in one file per language; the Chinese one is the
  // default.
  engine::AssetDatabase::Current().SetLanguageVariant(gameLanguage == "ch" ? "" : gameLanguage);
  TipManager::SetWording([](const std::string& message) {
    return LTLocalization::HasText(message) ? LTLocalization::GetText(message) : message;
  });
  // Before the main frame opens: it loads the saves, and a folder that cannot take them fails there.
  SaveFailure::SetTeller([] {
    TipManager* tips = TipManager::Instance();
    if (!tips) return false;
    tips->OpenTip(TipType::SimpleTip, LTLocalization::GetText("ui_save_failed"), 0);
    return true;
  });
  // Han characters are drawn in the face of the player's language.
  if (auto* fonts = engine::Runtime::Current().Find<engine::FontLibrary>())
    fonts->SetLanguage(gameLanguage == "jp" ? engine::FontLanguage::Japanese
                       : engine::Application::systemLanguage() == engine::SystemLanguage::Korean
                           ? engine::FontLanguage::Korean
                           : engine::FontLanguage::SimplifiedChinese);
  engine::Application::setMultiTouchEnabled(false);
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame<::MainFrame>(false);
}

void GameController::_calculateScreenAdaptation() {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  m_UIScale = ComputeUIScale(w, h);
  // Every screen of the game is laid out for 1136 × 640; pictures are drawn for that size at 1x.
  engine::AssetDatabase::Current().SetPictureDensity(engine::AssetDatabase::PictureDensityFor({w, h}, {1136, 640}));
}

void GameController::OnScreenChanged() { _calculateScreenAdaptation(); }

void GameController::initChannel() {
  TQChannel::ChannelManager::SP().Init(ChannelConfigPath(TQChannel::ChannelManager::ChannelName()));
}

void GameController::OtherGame(engine::SceneObject* go) {
  if (!go) return;
  const std::string& name = go->name();
  int index = -1;
  // The object's name is the index into androidName: "1" opens the second entry. The whole name
  // must be a number, so "1a", an empty name, "-1" or an index past the list does nothing.
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (ec != std::errc() || end != name.data() + name.size() || index < 0 ||
      static_cast<size_t>(index) >= androidName.size())
    return;
  engine::Application::OpenURL(UtilPath::androidOtherURL + androidName[static_cast<size_t>(index)]);
}

void GameController::MoerGame() { engine::Application::OpenURL(UtilPath::androidMoreURL); }

void GameController::DianZan() { engine::Application::OpenURL(UtilPath::androidFavoURL); }

void GameController::Update() {
  if (!engine::Input::GetMouseButtonDown(0) || !isInput) return;
  const std::optional<std::string> tag = InputUtils::PointerUITag();
  FrameManager* fm = FrameManager::Instance();
  if (!fm || !fm->canvas) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  engine::Vector2 local;
  // The effect needs both a point that converts to canvas coordinates and a pointer over UI tagged
  // "Effects"; a tap on anything else shows nothing.
  if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(fm->canvas->rectTransform(), {mouse.x, mouse.y},
                                                                       fm->mainCamera.get(), local) &&
      tag && *tag == "Effects")
    Create(local);
}

void GameController::Create(engine::Vector2 mousePos) {
  ClickEffects* effect = nullptr;
  for (const auto& e : effectList)
    if (e && e->isPlaying) {
      effect = e.get();
      break;
    }
  if (!effect) {
    FrameManager* fm = FrameManager::Instance();
    engine::SceneObject* go =
        ResourcesManager::Instance().GetSceneObject("Effect/ClickEffects", "ClickEffects", nullptr);
    if (!go || !fm) return;
    UIUtils::AttachAndReset(go, fm->gameObject(), nullptr);
    effect = GameTool::GetCom<ClickEffects>(go);
    effect->Play();
    effectList.emplace_back(effect);
  } else {
    effect->Play();
  }
  effect->transform()->setLocalPosition({mousePos.x, mousePos.y, 0});
}

void GameController::LateUpdate() {
  // Removed events are flushed before scheduled work runs, and the back key is handled after both.
  Tanquil::TQEventManager::SP().FlushRemovedEvent();
  Tanquil::TQSchedule::SP().RunSchedule(engine::Time::deltaTime());
  checkEscapeButton();
}

void GameController::checkEscapeButton() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  EscapeButtonMethod.Invoke();
}
