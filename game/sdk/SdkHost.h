#pragma once
// What the plug-in bridge and the ads policy need from the rest of the game. The game's start-up
// fills it before EXPluginSDKUtil::Init; until then (and in tests that leave a hook empty) each
// hook has a neutral answer: UI scale 1, no back-key handler, level 0, no level record, no camera.
// The state belongs to the current Runtime.
#include <functional>
#include <optional>
#include <string>

#include "game/framework/CallBack.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

struct SdkHost {
  // GameController::UIScale: canvas units per screen pixel.
  std::function<float()> uiScale;
  // Adds a handler to GameController::EscapeButtonMethod (the back key).
  std::function<void(const CallBack<>&)> addEscapeHandler;
  // GameController::CurLevel: the level on show.
  std::function<int()> curLevel;
  // The hint and answer flags of level `id` in the data store's level list; false when the list
  // has no record with that id.
  std::function<bool(int id, bool& hint, bool& answer)> getLevelHint;
  // Stores the flags of level `id` through the data store (which rewrites the level save file).
  std::function<void(int id, bool hint, bool answer)> setLevelHint;
  // The camera through which the canvas is seen (FrameManager's mainCamera).
  std::function<const engine::Camera*()> mainCamera;

  // LTLocalization::GetText, but answering nullopt for a key the table lacks (the caller keeps
  // its own words rather than show "[NoDefine]").
  std::function<std::optional<std::string>(const std::string& key)> localizedText;

  static SdkHost& SP();

  float UIScale() const;
  int CurLevel() const;
  const engine::Camera* MainCamera() const;
  // The localised text of `key`, else `fallback`.
  std::string Text(const std::string& key, const std::string& fallback) const;
};
