#pragma once
// A whole game in a test: a fresh runtime with the headless backend (virtual clock, off-screen
// renderer), its own data folder, silent audio, the canvas and camera the app makes, then the
// game's boot. Input goes through the automation runner, so taps land where a player's would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/host/LaunchOptions.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/audio/RecordingAudioBackend.h"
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
  struct Options {
    bool boot = true;
    int width = 1136, height = 640;
    // The data folder of an earlier World (a restart of the game); empty: a fresh one, removed
    // again when this World goes.
    fs::path dataDir;
    // The command line the game is booted with (headless always).
    engine::LaunchOptions launch;
  };

  explicit World(bool boot = true, int width = 1136, int height = 640) : World(Options{boot, width, height, {}, {}}) {}
  explicit World(const Options& o) : backend(runtime, o.width, o.height) {
    engine::Log::SetEcho(false);
    launch = o.launch;
    ownsData = o.dataDir.empty();
    dataDir = ownsData ? FreshDir("data") : o.dataDir;
    engine::Application::SetPersistentDataPath(dataDir.string());
    audio = &engine::RecordingAudioBackend::InstallNew();
    canvas = MakeStage(runtime);
    if (o.boot) Boot();
  }
  ~World() {
    if (ownsData) fs::remove_all(dataDir);
  }

  // Writes a save file of the data store before the game reads it ("Set.json", "Level.json").
  void WriteSave(const std::string& file, const std::string& text) const {
    fs::create_directories(dataDir / "config");
    std::ofstream(dataDir / "config" / file, std::ios::binary) << text;
  }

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
  engine::RecordingAudioBackend* audio = nullptr;
  bool ownsData = true;
  engine::LaunchOptions launch;
};

}  // namespace shelltest
