#pragma once
// A whole game in a test: a fresh runtime with the headless backend (virtual clock, off-screen
// renderer), its own data folder, silent audio, the canvas and camera the app makes, then the
// game's boot. Input goes through the automation runner, so taps land where a player's would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/headless/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"

namespace shelltest {

namespace fs = std::filesystem;

inline fs::path FreshDir(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::temp_directory_path() /
                 ("rr_shell_" + std::to_string(::getpid()) + "_" + tag + "_" + (info ? info->name() : "x"));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The scene the app builds before it boots the game.
inline engine::SceneObject* MakeStage(engine::Runtime& rt) {
  engine::SceneObject* canvas = rt.CreateRoot("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::CanvasScaler>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  engine::SceneObject* cam = rt.CreateRoot("mainCamera");
  cam->tag = "MainCamera";
  cam->UseRectTransform(false);
  cam->AddComponent<engine::Camera>();
  return canvas;
}

class World {
public:
  explicit World(bool boot = true, int width = 1136, int height = 640, const std::string& dataTag = "data")
      : backend(runtime, width, height) {
    engine::Log::SetEcho(false);
    dataDir = FreshDir(dataTag);
    engine::Application::SetPersistentDataPath(dataDir.string());
    engine::RecordingAudioBackend::InstallNew();
    canvas = MakeStage(runtime);
    if (boot) Boot();
  }
  ~World() { fs::remove_all(dataDir); }

  void Boot();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) backend.StepFrame();
  }
  // Runs automation commands (one per line); the failure line, or "" when all held.
  std::string Run(const std::string& script) {
    engine::ScriptParse parsed = engine::ParseScript(script, "test");
    if (!parsed.ok()) return parsed.error;
    engine::ScriptRunner runner(backend);
    return runner.Run(parsed.script) ? std::string() : runner.failure();
  }

  engine::Runtime runtime;
  engine::HeadlessBackend backend;
  fs::path dataDir;
  engine::SceneObject* canvas = nullptr;
};

}  // namespace shelltest
