#pragma once
// A fresh world for game-data and audio tests: its own Runtime, an empty data folder and an
// asset root of the test's own (nothing of the shipped assets), the log echo muted.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"
#include "tests/engine/assets/TempAssets.h"
#include "tests/engine/platform/TempDir.h"

namespace rrtest {

class GameEnv {
public:
  GameEnv() { Start(); }
  ~GameEnv() { engine::Log::SetEcho(true); }

  // Ends the run and starts another over the same data folder and assets, as a player quitting
  // and starting the game again would.
  void Restart() {
    runtime.reset();
    Start();
  }

  std::string SavePath(const std::string& name) const { return data.path() + "/config/" + name; }
  bool HasSave(const std::string& name) const { return std::filesystem::exists(SavePath(name)); }
  std::string ReadSave(const std::string& name) const { return ReadFile(SavePath(name)); }
  void WriteSave(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(data.path() + "/config");
    WriteFile(SavePath(name), bytes);
  }
  // Names in the save folder, sorted.
  std::vector<std::string> SaveFolder() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data.path() + "/config", ec))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir data;
  TempAssets assets;
  std::unique_ptr<engine::Runtime> runtime;

private:
  void Start() {
    engine::Log::SetEcho(getenv("RR_TEST_ECHO") != nullptr);
    runtime = std::make_unique<engine::Runtime>();
    engine::Application::SetPersistentDataPath(data.path());
    engine::AssetDatabase::Current().SetRoots({assets.root});
  }
};

}  // namespace rrtest
