/*
 * Derives the save paths from the application's data folder on each call, takes the store links
 * from the build settings, and maps picture names with a language prefix to the shared picture.
 */
#include "game/data/UtilPath.h"

#include "engine/platform/Application.h"
#include "engine/platform/FileUtil.h"
#include "game/data/BuildSettings.h"

std::string UtilPath::ConfigFolderPath() { return engine::Application::persistentDataPath() + "/config/"; }
bool UtilPath::PrepareConfigFolder() {
  return engine::FileUtil::EnsureFolderBelow(engine::Application::persistentDataPath(), "config");
}
std::string UtilPath::audioConfigPath() { return ConfigFolderPath() + "Audio.json"; }
std::string UtilPath::setConfigPath() { return ConfigFolderPath() + "Set.json"; }
std::string UtilPath::levelConfigPath() { return ConfigFolderPath() + "Level.json"; }

std::string UtilPath::LangPicture(const std::string& spriteName) {
  if (!spriteName.starts_with(lang)) return spriteName;
  const std::string name = spriteName.substr(lang.size());
  // Each prefix is three characters long, hence the cut at 3. "Langs/jp_hint" becomes
  // "Langs/hint", while a bare "Langs/jp_" would leave no name and is returned unchanged.
  for (const char* language : {"ch_", "en_", "jp_"})
    if (name.starts_with(language) && name.size() > 3) return lang + name.substr(3);
  return spriteName;
}

const std::string UtilPath::androidOtherURL = RR_ANDROID_OTHER_URL;
const std::string UtilPath::androidMoreURL = RR_ANDROID_MORE_URL;
const std::string UtilPath::androidFavoURL = RR_ANDROID_FAVO_URL;
