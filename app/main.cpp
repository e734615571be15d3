// remote-riddles: the command line, the backend, the starting scene and the run loop.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioBackend.h"
#include "engine/host/AppScene.h"
#include "engine/host/FrameStats.h"
#include "engine/render/FrameHost.h"
#include "engine/host/GameBoot.h"
#include "engine/core/Reflection.h"
#include "engine/host/LaunchOptions.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/backends/sdl/SdlAudioBackend.h"
#include "engine/backends/sdl/SdlWindowBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "app/WebLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/StopSignals.h"
#include "engine/ui/ScreenOutput.h"
#include "engine/host/Demo.h"
#include "game/Version.h"
#include "game/demo/TweenDemoPage.h"

#ifdef RR_WINDOW_ICON
// Made by the build from packaging/remote-riddles.svg (cmake/Packaging.cmake).
extern const unsigned char rr_window_icon[];
extern const std::size_t rr_window_icon_size;
#endif

namespace {

constexpr const char* kProgram = "remote-riddles";

// Exit statuses: 0 done, 1 the run failed (start-up, a script command), 2 bad command line or a
// data folder that cannot be used, 128 + N stopped by signal N (SIGTERM, SIGINT, SIGHUP).
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Not an exit status: the browser runs the frames from here on, and nothing may be shut down.
constexpr int kStillRunning = -1;

int Usage(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
  return kUsage;
}

std::unique_ptr<engine::FrameHost> MakeBackend(engine::Runtime& runtime, const engine::LaunchOptions& o,
                                               std::string& error) {
  if (o.headless) {
    auto b = std::make_unique<engine::HeadlessBackend>(runtime, o.screenWidth, o.screenHeight);
    if (!b->ok()) error = b->error();
    return b;
  }
  engine::SdlWindowBackend::Options w;
#ifdef RR_WINDOW_ICON
  w.iconPng = {rr_window_icon, rr_window_icon_size};
#endif
  w.width = o.screenWidth;
  w.height = o.screenHeight;
  switch (o.renderer) {
    case engine::LaunchOptions::RendererKind::Software: w.renderer = engine::SdlRenderer::Kind::Software; break;
    case engine::LaunchOptions::RendererKind::Accelerated: w.renderer = engine::SdlRenderer::Kind::Accelerated; break;
    case engine::LaunchOptions::RendererKind::Auto:
      w.renderer = engine::SdlRenderer::Kind::Accelerated;
      w.softwareWithoutGpu = true;
      break;
  }
  auto b = std::make_unique<engine::SdlWindowBackend>(runtime, w);
  if (!b->ok()) error = b->error();
  return b;
}

int Stopped() {
  std::fprintf(stderr, "%s: stopped by signal %d\n", kProgram, engine::StopSignals::Received());
  return engine::StopSignals::ExitStatus();
}

int Run(const engine::LaunchOptions& o) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The script is read before anything opens: a typo costs no window.
  engine::Script script;
  if (!o.script.empty()) {
    engine::ScriptParse parsed = engine::LoadScript(o.script);
    if (!parsed.ok()) {
      std::fprintf(stderr, "%s\n", parsed.error.c_str());
      return kUsage;
    }
    script = std::move(parsed.script);
  }
  // Before the data folder is touched: from here a signal must let the saves in flight finish.
  engine::StopSignals::Defer();

  // On the heap: the browser build hands it over to the page when this function returns.
  auto runtimeOwner = std::make_unique<engine::Runtime>();
  engine::Runtime& runtime = *runtimeOwner;
  // Without assets there is nothing to show; the log above has said where they were looked for.
  const auto& roots = engine::AssetDatabase::Current().roots();
  if (std::none_of(roots.begin(), roots.end(), [](const std::filesystem::path& r) {
        std::error_code ec;
        return std::filesystem::is_directory(r, ec);
      })) {
    std::fprintf(stderr, "%s: no assets, nothing to show\n", kProgram);
    return kFailed;
  }
  if (!o.dataDir.empty()) engine::Application::SetPersistentDataPath(o.dataDir);
  // Checked before anything opens: a game that cannot save must not play on as if it could.
  if (std::string why = engine::Application::PrepareDataFolder(); !why.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, why.c_str());
    return kUsage;
  }
  if (!o.lang.empty()) engine::Application::SetLanguageOverride(engine::PlatformLanguageValue(o.lang));
  // The game fixes its own rate and background switch at start-up; these are the demo's and the
  // placeholder's. A script driving the window must not stall when the window loses focus.
  engine::Application::setTargetFrameRate(60);
  engine::Application::setRunInBackground(true);

  std::string error;
  std::unique_ptr<engine::FrameHost> host = MakeBackend(runtime, o, error);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
    return kFailed;
  }
  if (o.drawAll) engine::ScreenOutput::SetDrawEveryFrame(runtime, true);
  if (o.headless) engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>());
  else engine::AudioBackend::Install(engine::SdlAudioBackend::Create());

  engine::SceneObject* canvas = engine::CreateStage(runtime);
  // After the stage, so that its drawing is inside the measured part of each frame.
  std::unique_ptr<engine::FrameStats> stats;
  if (!o.frameStats.empty()) {
    stats = std::make_unique<engine::FrameStats>(runtime, o.frameStats);
    if (!stats->ok()) {
      std::fprintf(stderr, "%s: cannot write the frame statistics to %s\n", kProgram, o.frameStats.c_str());
      return kFailed;
    }
  }
  if (o.demo) {
    engine::RegisterDemoPage("toolkit", &BuildTweenDemoPage);
    if (!engine::OpenDemo(canvas)) {
      std::fprintf(stderr, "%s: the demo could not be opened (see the log above)\n", kProgram);
      return kFailed;
    }
  } else if (engine::GameBootFn boot = engine::GetGameBoot()) {
    if (!boot(runtime, o)) {
      std::fprintf(stderr, "%s: the game could not start (see the log above)\n", kProgram);
      return kFailed;
    }
  } else {
    engine::ShowPlaceholderTitle(canvas, game::Version());
  }

  if (!o.script.empty()) {
    engine::ScriptRunner runner(*host, engine::ScriptRunner::Options{o.screenshotDir});
    // Checked again now that the game has registered its commands.
    const bool passed = runner.Run(script);
    if (engine::StopSignals::Received()) return Stopped();
    if (!passed) {
      std::fprintf(stderr, "%s\n", runner.failure().c_str());
      return kFailed;
    }
    return 0;
  }
  if (o.frames > 0) {
    for (int i = 0; i < o.frames; ++i)
      if (!host->StepFrame()) break;
    return engine::StopSignals::Received() ? Stopped() : 0;
  }
#ifdef __EMSCRIPTEN__
  RunInBrowser(std::move(runtimeOwner), std::move(host));
  return kStillRunning;
#endif
  while (host->StepFrame()) {}
  return engine::StopSignals::Received() ? Stopped() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, and before any SDL subsystem starts (SDL then leaves the signals to us): before
  // this line a stop signal still kills by default, without the line that says so.
  engine::StopSignals::Install(kProgram);
  engine::LaunchParse parsed = engine::ParseLaunchOptions(argc, argv);
  if (!parsed.ok()) return Usage(parsed.error);
  const engine::LaunchOptions& o = parsed.options;
  engine::Log::SetVerbose(o.verbose);
  if (o.help) {
    std::fputs(engine::LaunchOptionsHelp(kProgram).c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("%s %s\n", kProgram, game::Version());
    return 0;
  }
  // Two component types under one name would make every template naming it build whichever was
  // registered first: refuse to start rather than play a subtly different game.
  if (const auto& dup = engine::TypeRegistry::Instance().DuplicateNames(); !dup.empty()) {
    for (const std::string& name : dup)
      std::fprintf(stderr, "%s: component type \"%s\" is registered twice\n", kProgram, name.c_str());
    return 2;
  }
  const int status = Run(o);
  if (status == kStillRunning) return 0;
  SDL_Quit();
  return status;
}
