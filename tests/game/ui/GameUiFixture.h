#pragma once
// A world for the game's pointer and UI helpers: the engine's UI fixture (root "Canvas", screen,
// pointer events pushed into InputState and routed by the real event system), plus an empty data
// folder, an asset root of the test's own with the click sounds, and a recording sound device.
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "tests/engine/assets/TempAssets.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace rrtest {

class GameUiFixture : public uitest::UiFixture {
protected:
  GameUiFixture() {
    engine::Application::SetPersistentDataPath(data.path());
    engine::AssetDatabase::Current().SetRoots({assets.root});
    for (const char* s : {"goods_get", "goods_use"})
      assets.Write(std::string("Audio/") + s + ".wav", MakeWav(8000, 1, 800));
    audio = &engine::RecordingAudioBackend::InstallNew();
    canvas = MakeCanvas();
  }

  // One-shots played so far, as "oneshot <clip> <volume>" lines.
  std::vector<std::string> OneShots() const {
    std::vector<std::string> out;
    for (const auto& e : audio->events())
      if (e.kind == engine::AudioEvent::Kind::PlayOneShot) out.push_back(e.clip);
    return out;
  }
  size_t OneShotCount() const { return audio->Count(engine::AudioEvent::Kind::PlayOneShot); }

  // Screen coordinates (origin bottom-left) of a window point.
  engine::Vector2 ScreenOf(engine::Vector2 window) const { return {window.x, static_cast<float>(screenH) - window.y}; }

  TempDir data;
  TempAssets assets;
  QuietLog quiet;
  engine::RecordingAudioBackend* audio = nullptr;
  engine::SceneObject* canvas = nullptr;
};

}  // namespace rrtest
