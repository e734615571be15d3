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

const std::string UtilPath::androidOtherURL = RR_ANDROID_OTHER_URL;
const std::string UtilPath::androidMoreURL = RR_ANDROID_MORE_URL;
const std::string UtilPath::androidFavoURL = RR_ANDROID_FAVO_URL;
