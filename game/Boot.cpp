#include "game/Boot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "engine/host/GameBoot.h"
#include "engine/host/LaunchOptions.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/audio/AudioManager.h"
#include "game/framework/SetTimeout.h"
#include "game/play/LevelFrame.h"
#include "game/play/MenuFrame.h"
#include "game/play/MenuMovePanel.h"
#include "game/play/OverNode.h"
#include "game/sdk/desktop/TQPluginEmulator.h"
#include "game/shell/FrameManager.h"
#include "game/base/GameController.h"
#include "game/shell/NodeManager.h"
#include "game/shell/ShellSettings.h"

namespace game {
namespace {

const engine::GameBootRegistration kBoot{&Boot};

// What the command line may say to the emulated platform plug-in. The channel becomes part of a
// configuration path, hence the short list of characters.
const engine::GameOptionDeclaration kChannelOption{
    {"channel", "NAME", "store channel to report (letters, digits, '_', '-', '.')", [](const std::string& v) {
       const bool safe = !v.empty() && v.size() <= 64 && std::all_of(v.begin(), v.end(), [](unsigned char c) {
         return std::isalnum(c) || c == '_' || c == '-' || c == '.';
       });
       return safe ? std::string() : "bad channel name '" + v + "'";
     }}};
const engine::GameOptionDeclaration kAdsOption{
    {"ads", "fill|fail", "whether the emulated ad network fills requests or fails them", [](const std::string& v) {
       return v == "fill" || v == "fail" ? std::string() : "expected fill or fail, got '" + v + "'";
     }}};

// The frame on show: the main frame while it is live, else the level.
Frame* FrameOnShow() {
  FrameManager* fm = FrameManager::Instance();
  if (!fm) return nullptr;
  if (Frame* main = fm->MainFrame(); FrameManager::IsShowing(main)) return main;
  if (Frame* level = fm->CurrentFrame(); FrameManager::IsShowing(level)) return level;
  return nullptr;
}

engine::CommandResult ExpectFrame(engine::ScriptContext& ctx) {
  Frame* frame = FrameOnShow();
  const std::string shown = frame ? frame->gameObject()->name() : std::string("no frame");
  if (frame && shown == ctx.arg(0)) return engine::CommandResult::Ok();
  return engine::CommandResult::Fail("frame on show is " + shown);
}

engine::CommandResult ExpectNode(engine::ScriptContext& ctx) {
  Node* node = NodeManager::GetNode(ctx.arg(0));
  if (!node) return engine::CommandResult::Fail("no popup " + ctx.arg(0) + " below the frame on show");
  if (!node->gameObject()->activeInHierarchy())
    return engine::CommandResult::Fail("popup " + ctx.arg(0) + " exists but is hidden");
  return engine::CommandResult::Ok();
}

// The result popup's caption is the row KEY, and KEY is a row of the level on show: a level that
// falls back to the plain or generic caption does not tell the player what happened.
engine::CommandResult ExpectCaption(engine::ScriptContext& ctx) {
  Node* node = NodeManager::GetNode("OverNode");
  auto* over = node ? node->gameObject()->GetComponent<OverNode>() : nullptr;
  if (!over || !node->gameObject()->activeInHierarchy()) return engine::CommandResult::Fail("no result popup on show");
  const std::string& want = ctx.arg(0);
  const std::string& shown = over->captionKey();
  if (shown != want)
    return engine::CommandResult::Fail("the caption is " + (shown.empty() ? std::string("empty") : "row " + shown));
  GameController* gc = GameController::Instance();
  const std::string own = "over" + std::to_string(gc ? gc->CurLevel() : 0) + "_";
  if (want.rfind(own, 0) != 0)
    return engine::CommandResult::Fail("row " + want + " is not one of this level's (" + own + "…)");
  return engine::CommandResult::Ok();
}

engine::CommandResult ExpectLevel(engine::ScriptContext& ctx) {
  const std::string& want = ctx.arg(0);
  int level = 0;
  auto [end, ec] = std::from_chars(want.data(), want.data() + want.size(), level);
  if (ec != std::errc() || end != want.data() + want.size())
    return engine::CommandResult::Fail("'" + want + "' is not a level number");
  GameController* gc = GameController::Instance();
  if (!gc) return engine::CommandResult::Fail("no game controller");
  if (gc->CurLevel() == level) return engine::CommandResult::Ok();
  return engine::CommandResult::Fail("CurLevel is " + std::to_string(gc->CurLevel()));
}

engine::CommandResult ExpectInput(engine::ScriptContext& ctx) {
  const std::string& want = ctx.arg(0);
  if (want != "on" && want != "off") return engine::CommandResult::Fail("expected on or off, not '" + want + "'");
  GameController* gc = GameController::Instance();
  if (!gc) return engine::CommandResult::Fail("no game controller");
  if (gc->isInput == (want == "on")) return engine::CommandResult::Ok();
  return engine::CommandResult::Fail(std::string("input is ") + (gc->isInput ? "on" : "off"));
}

engine::CommandResult ExpectSound(engine::ScriptContext& ctx) {
  const std::string& want = ctx.arg(0);
  if (want != "on" && want != "off") return engine::CommandResult::Fail("expected on or off, not '" + want + "'");
  const bool on = !AudioManager::Instance().MusicMute();
  if (on == (want == "on")) return engine::CommandResult::Ok();
  return engine::CommandResult::Fail(std::string("sound is ") + (on ? "on" : "off (muted)"));
}

// Keys pan a scene as the HUD's arrow buttons do: by tapping the one that way.
engine::SceneObject* PanButton(int direction) {
  MenuFrame* hud = MenuFrame::Instance();
  MenuMovePanel* panel = hud ? hud->moveBtnPanel.get() : nullptr;
  if (!panel) return nullptr;
  return direction < 0 ? panel->leftBtn.get() : panel->rightBtn.get();
}

engine::SceneObject* EnsureCanvas(engine::Runtime& rt) {
  if (engine::SceneObject* canvas = rt.FindRoot("Canvas")) return canvas;
  // Normally the app makes it; a bare runtime (tests, tools) gets the same shape here.
  engine::SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  return canvas;
}

engine::Camera* EnsureCamera(engine::Runtime& rt) {
  if (engine::Camera* cam = engine::Camera::main()) return cam;
  engine::SceneObject* go = rt.CreateRoot("Main Camera");
  go->tag = "MainCamera";
  go->UseRectTransform(false);
  return go->AddComponent<engine::Camera>();
}

}  // namespace

void RegisterScriptCommands() {
  using engine::ScriptRunner;
  ScriptRunner::RegisterCommand("expect frame", &ExpectFrame, 1, 1, "expect frame NAME");
  ScriptRunner::RegisterCommand("expect node", &ExpectNode, 1, 1, "expect node NAME");
  ScriptRunner::RegisterCommand("expect level", &ExpectLevel, 1, 1, "expect level N");
  ScriptRunner::RegisterCommand("expect caption", &ExpectCaption, 1, 1, "expect caption KEY");
  ScriptRunner::RegisterCommand("expect input", &ExpectInput, 1, 1, "expect input on|off");
  ScriptRunner::RegisterCommand("expect sound", &ExpectSound, 1, 1, "expect sound on|off");
}

// The command line reaches the emulated plug-in before the controller starts it: the ads
// configuration is read 0.1 s after start-up, and a setting applied later would miss the first loads.
void ApplyLaunchOptions(const engine::LaunchOptions& o) {
  TQPluginSDK::TQPluginEmulatorSettings::SetAdsOption(o.GameValue("ads", "fill"));
  if (const std::string channel = o.GameValue("channel"); !channel.empty())
    TQPluginSDK::TQPluginEmulatorSettings::SetChannel(channel);
  // A headless run is a test or a tool: a store link tapped there must not pop up a browser on
  // the machine running it. The URL has already passed the opener's checks when this runs.
  if (o.headless)
    engine::Application::SetUrlOpener([](const std::vector<std::string>& argv) {
      Debug::Log("[URL] headless, not opened: " + (argv.size() > 1 ? argv[1] : std::string()));
      return true;
    });
}

bool Boot(engine::Runtime& runtime, const engine::LaunchOptions& options) {
  RegisterScriptCommands();
  ApplyLaunchOptions(options);
  engine::SceneObject* canvasObject = EnsureCanvas(runtime);
  auto* canvas = canvasObject->GetComponent<engine::Canvas>();
  if (!canvas) {
    Debug::LogError("[ERROR] Boot: the object \"Canvas\" carries no Canvas");
    return false;
  }
  FrameManager* fm = canvasObject->GetComponent<FrameManager>();
  if (!fm) fm = canvasObject->AddComponent<FrameManager>();
  fm->canvas = canvas;
  fm->mainCamera = EnsureCamera(runtime);
  engine::FocusNavigator::Get().panButton = &PanButton;

  // The pump first: delayed calls run in Update, before the controller's after-frame work.
  if (!runtime.FindRoot("SetTimeout")) runtime.CreateRoot("SetTimeout")->AddComponent<SetTimeout>();

  // Start-up runs as the controller is created (Awake); its first frame opens the main menu.
  engine::SceneObject* controller = new engine::SceneObject("GameController", false);
  controller->SetActive(false);
  runtime.AdoptRoot(std::unique_ptr<engine::SceneObject>(controller));
  auto* gc = controller->AddComponent<GameController>();
  gc->androidName = {RR_OTHER_GAME_PACKAGES};
  controller->SetActive(true);
  return true;
}

}  // namespace game
