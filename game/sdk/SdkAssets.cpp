/*
 * Forwards asset requests to the AssetDatabase that is current at the time of the call, so nothing
 * is kept here between calls.
 */
#include "game/sdk/SdkAssets.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/SceneObject.h"

namespace TQPluginSDK::SdkAssets {

std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path) {
  return engine::AssetDatabase::Current().LoadBytes(path);
}

std::optional<std::string> LoadText(const std::string& path) { return engine::AssetDatabase::Current().LoadText(path); }

engine::SceneObject* InstantiateTemplate(const std::string& path, engine::SceneObject* parent) {
  return engine::AssetDatabase::Current().InstantiateTemplate(path, parent);
}

void SetRoots(std::vector<std::string> roots) {
  engine::AssetDatabase& db = engine::AssetDatabase::Current();
  // An empty list means the default roots, so a database with no roots cannot be asked for through
  // here.
  if (roots.empty()) db.SetRoots(engine::AssetDatabase::DefaultRoots());
  else db.SetRoots({roots.begin(), roots.end()});
}

}  // namespace TQPluginSDK::SdkAssets
