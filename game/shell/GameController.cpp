/*
 * Runs the game's start-up, its per-frame upkeep and its outgoing links. Awake publishes the
 * instance, creates the event and schedule singletons, measures the screen and fills the plug-in
 * bridge's callbacks before starting it; Start then picks the language and opens the main frame.
 * From there Update answers a press with a click effect, while LateUpdate flushes events, runs the
 * schedule and passes the back key to its handlers. Those handlers sit in a list kept apart from
 * the controller and replaced rather than edited, so a reader can walk it without holding the
 * lock.
 */
#include "game/shell/GameController.h"

#include "engine/assets/AssetDatabase.h"

#include <charconv>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "game/anim/ClickEffects.h"
#include "game/data/DataManage.h"
#include "game/data/UtilPath.h"
#include "game/framework/TQEventManager.h"
#include "game/framework/TQSchedule.h"
#include "game/framework/TQSingleton.h"
#include "game/menu/MainFrame.h"
#include "game/play/LTLocalization.h"
#include "game/sdk/ChannelManager.h"
#include "game/sdk/EXPluginSDKUtil.h"
#include "game/sdk/EncryptKey.h"
#include "game/sdk/SdkHost.h"
#include "game/shell/FrameManager.h"
#include "game/base/ResourcesManager.h"
#include "game/ui/GameTool.h"
#include "game/ui/InputUtils.h"
#include "game/ui/UIUtils.h"

RR_REGISTER(GameController)

void GameController::Bind(engine::ClassBinder<GameController>& b) {
  b.field("isInput", &GameController::isInput).field("androidName", &GameController::androidName);
  b.method("MoerGame", &GameController::MoerGame).method("DianZan", &GameController::DianZan);
}

// The build's key (the same unit the build's encryption tool links, so the assets always open).
const std::string GameController::m_EncryptKey = TQPluginSDK::ConfigEncryptKey();

namespace {
struct ControllerState {
  engine::Ref<GameController> instance;
};

// The back-key list lives on the Runtime like every other singleton. It is reached from the
// plug-in's thread too, so it is created under the singletons' lock and swapped whole.
class EscapeHandlers : public Tanquil::TQSingleton<EscapeHandlers> {
public:
  using List = std::vector<CallBack<>>;
  // The lock covers only the copying of the pointer. A published list is not modified again, so
  // the caller can iterate its snapshot while another thread swaps in a new one.
  std::shared_ptr<const List> Snapshot() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_list;
  }
  void Add(const CallBack<>& h) {
    // An empty callback is dropped here, so Invoke can call each entry without testing it.
    if (!h) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto next = std::make_shared<List>(*m_list);
    next->push_back(h);
    m_list = std::move(next);
  }
  // Like removing from a multicast delegate: the last equal handler goes.
  void Remove(const CallBack<>& h) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Walks from the back so that the newest equal entry is found first: removing A from [A, B, A]
    // leaves [A, B]. A handler that is not in the list changes nothing.
    for (size_t i = m_list->size(); i-- > 0;)
      if ((*m_list)[i] == h) {
        auto next = std::make_shared<List>(*m_list);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        m_list = std::move(next);
        return;
      }
  }

private:
  friend class Tanquil::TQSingleton<EscapeHandlers>;
  EscapeHandlers() = default;
  std::mutex m_mutex;
  std::shared_ptr<const List> m_list = std::make_shared<List>();
};
}  // namespace

GameController* GameController::Instance() {
  auto* rt = engine::Runtime::CurrentOrNull();
  if (!rt) return nullptr;
  // Find does not create the state, so asking before Awake has run gives null instead of an empty
  // entry.
  auto* s = rt->Find<ControllerState>();
  return s ? s->instance.get() : nullptr;
}

void GameController::EscapeEvent::add(const CallBack<>& handler) const { EscapeHandlers::SP().Add(handler); }
void GameController::EscapeEvent::remove(const CallBack<>& handler) const { EscapeHandlers::SP().Remove(handler); }
size_t GameController::EscapeEvent::count() const { return EscapeHandlers::SP().Snapshot()->size(); }
void GameController::EscapeEvent::Invoke() const {
  // The snapshot also keeps the old list alive during the loop: a handler removed by an earlier
  // one still runs for this press, and one added now waits for the next.
  auto list = EscapeHandlers::SP().Snapshot();  // a handler may add or remove handlers
  for (const CallBack<>& h : *list) h();
}

// --- start-up -----------------------------------------------------------------------------------

// What the plug-in bridge reads back from the game; filled before the bridge starts.
void GameController::ConnectSdkHost() {
  SdkHost& host = SdkHost::SP();
  // These callbacks look the controller up at each call instead of capturing it, so they stay
  // valid after it is gone and then fall back to a scale of 1 or level 0.
  host.uiScale = [] {
    GameController* gc = Instance();
    return gc ? gc->UIScale() : 1.f;
  };
  host.addEscapeHandler = [](const CallBack<>& handler) { EscapeButtonMethod.add(handler); };
  host.localizedText = [](const std::string& key) -> std::optional<std::string> {
    std::string value = LTLocalization::GetText(key);
    // Matches only at position 0, so this is a starts-with test: the marker for an undefined key
    // becomes "no text" and does not reach the screen.
    if (value.rfind("[NoDefine]", 0) == 0) return std::nullopt;
    return value;
  };
  host.curLevel = [] {
    GameController* gc = Instance();
    return gc ? gc->CurLevel() : 0;
  };
  // Returns false for an unknown id and leaves both output flags as the caller set them.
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
        level.hint = hint;
        level.answer = answer;
        // The entry in the list is changed first, then handed to SetLevelData, so both carry the
        // same flags. An unknown id is ignored.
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
  auto& state = engine::Runtime::Current().Get<ControllerState>();
  // A controller that is still alive keeps the slot; a later one does not replace it.
  if (!state.instance) state.instance = this;
  engine::Application::setTargetFrameRate(60);
  engine::Application::setRunInBackground(true);
  Tanquil::TQEventManager::Create();
  Tanquil::TQSchedule::Create();
  // The scale has to be known before the bridge starts, because the host's uiScale callback hands
  // it out.
  _calculateScreenAdaptation();
  ConnectSdkHost();
  EXPluginSDKUtil::Init(m_EncryptKey);
  initChannel();
  if (FrameManager* fm = FrameManager::Instance()) fm->Init();
  else Debug::LogError("[ERROR] GameController: no FrameManager on the object \"Canvas\"");
}

std::string GameController::GameLanguageFor(int systemLanguage) {
  using L = engine::SystemLanguage;
  switch (static_cast<L>(systemLanguage)) {
    case L::Chinese:
    case L::ChineseSimplified:
    case L::ChineseTraditional: return "ch";
    case L::Japanese: return "jp";
    // Every other system language, Korean included, plays in English; Start still gives Korean
    // players their own font face.
    default: return "en";
  }
}

void GameController::Start() {
  // Language, picture variant and font face are settled before the main frame opens at the end, so
  // its first pictures and texts already come out in the right language.
  gameLanguage = GameLanguageFor(static_cast<int>(engine::Application::systemLanguage()));
  // Pictures with words come in one file per language; the Chinese one is the default.
  engine::AssetDatabase::Current().SetPictureVariant(gameLanguage == "ch" ? "" : gameLanguage);
  // Han characters are drawn in the face of the player's language.
  if (auto* fonts = engine::Runtime::Current().Find<engine::FontLibrary>())
    fonts->SetLanguage(gameLanguage == "jp"   ? engine::FontLanguage::Japanese
                       : engine::Application::systemLanguage() == engine::SystemLanguage::Korean
                           ? engine::FontLanguage::Korean
                           : engine::FontLanguage::SimplifiedChinese);
  engine::Application::setMultiTouchEnabled(false);
  if (FrameManager* fm = FrameManager::Instance()) fm->OpenFrame<::MainFrame>(false);
}

float GameController::ComputeUIScale(float w, float h) {
  // A screen without a size yet gives 0 and avoids dividing by zero below.
  if (w <= 0 || h <= 0) return 0;
  // By the short and the long side, whichever way round the screen is held: taken literally as
  // "640 / w" and "1136 / h", a landscape screen got the ratio of the wrong side (1920 x 1080 gave
  // a third of a unit per pixel instead of 0.59), and the ad layer, which sizes and places by it,
  // drew everything 1.8 times too big.
  const float shortSide = w < h ? w : h, longSide = w < h ? h : w;
  const float r = longSide / shortSide;
  // This picks the larger of 640 / short side and 1136 / long side. For 1920 x 1080, r is 1.78 and
  // 1136 / r is 639, below 640, so the result is 640 / 1080 = 0.59. For 1024 x 768, 1136 / r is
  // 852, so it is 1136 / 1024 = 1.11.
  return 1136.f / r < 640.f ? 640.f / shortSide : 1136.f / longSide;
}

void GameController::_calculateScreenAdaptation() {
  m_UIScale = ComputeUIScale(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

std::string GameController::ChannelConfigPath(const std::string& channelName) {
  // One table for the whole game: the channel layer's.
  return TQChannel::ChannelManager::ConfigPathFor(channelName);
}

void GameController::initChannel() {
  TQChannel::ChannelManager::SP().Init(ChannelConfigPath(TQChannel::ChannelManager::ChannelName()));
}

// --- links --------------------------------------------------------------------------------------

void GameController::OtherGame(engine::SceneObject* go) {
  if (!go) return;
  const std::string& name = go->name();
  int index = -1;
  // The object's whole name must be a number that indexes androidName: "3" opens the fourth entry,
  // while "", "3a", "-1" or an index past the end does nothing.
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  if (ec != std::errc() || end != name.data() + name.size() || index < 0 ||
      static_cast<size_t>(index) >= androidName.size())
    return;
  engine::Application::OpenURL(UtilPath::androidOtherURL + androidName[static_cast<size_t>(index)]);
}

void GameController::MoerGame() { engine::Application::OpenURL(UtilPath::androidMoreURL); }

void GameController::DianZan() { engine::Application::OpenURL(UtilPath::androidFavoURL); }

// --- per frame ----------------------------------------------------------------------------------

void GameController::Update() {
  // Only the frame in which the button goes down counts, so holding it does not start further
  // effects; isInput switches them off altogether.
  if (!engine::Input::GetMouseButtonDown(0) || !isInput) return;
  const std::optional<std::string> tag = InputUtils::PointerUITag();
  FrameManager* fm = FrameManager::Instance();
  if (!fm || !fm->canvas) return;
  const engine::Vector3 mouse = engine::Input::mousePosition();
  engine::Vector2 local;
  // Turns the screen pixel into the canvas's own coordinates, which Create uses as a local
  // position. The effect appears only where the UI under the pointer is tagged "Effects".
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
    engine::SceneObject* go = ResourcesManager::Instance().GetSceneObject("Effect/ClickEffects", "ClickEffects", nullptr);
    if (!go || !fm) return;
    UIUtils::AttachAndReset(go, fm->gameObject(), nullptr);
    effect = GameTool::GetCom<ClickEffects>(go);
    effect->Play();
    effectList.emplace_back(effect);
  } else {
    effect->Play();
  }
  // Set last for both branches: a new effect has been attached to the canvas object by now, and
  // the position is relative to that parent.
  effect->transform()->setLocalPosition({mousePos.x, mousePos.y, 0});
}

void GameController::LateUpdate() {
  // Removed events are flushed before the schedule runs, and back-key handlers come last, after
  // this frame's scheduled work.
  Tanquil::TQEventManager::SP().FlushRemovedEvent();
  Tanquil::TQSchedule::SP().RunSchedule(engine::Time::deltaTime());
  checkEscapeButton();
}

void GameController::checkEscapeButton() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  EscapeButtonMethod.Invoke();
}
