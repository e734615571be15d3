#pragma once
// File paths and sprite folder prefixes used across the game.
#include <string>

struct UtilPath {
  // The save folder depends on the data folder of the running application (each test sets its
  // own), so these are computed on each call rather than frozen at first use.
  static std::string ConfigFolderPath();  // persistent data folder + "/config/"
  // Makes ConfigFolderPath() a real folder (FileUtil::EnsureFolderBelow: a link there is kept
  // aside, never followed). Call it before each read or write of a file there; false (logged)
  // means none may be done.
  static bool PrepareConfigFolder();
  static std::string audioConfigPath();  // ConfigFolderPath() + "Audio.json"
  static std::string setConfigPath();    // ConfigFolderPath() + "Set.json"
  static std::string levelConfigPath();  // ConfigFolderPath() + "Level.json"

  inline static const std::string frameLv = "Lv_";  // name prefix of level frames
  // Sprite folders, relative to the sprite root ("Com/" + "btn_clear" is Sprites/Com/btn_clear).
  inline static const std::string level = "Level/";
  inline static const std::string goods = "Goods/";
  inline static const std::string lang = "Langs/";
  inline static const std::string hint = "Hint/";
  inline static const std::string over = "Over/";
  inline static const std::string com = "Com/";

  // The game asks for pictures with words by its language ("Langs/jp_hint"), but each is one
  // picture for every language ("Langs/hint") whose words are drawn in the game language, so a
  // language added needs no picture. This maps the asked name to the picture; a prefix that is
  // not a game language ("Langs/ko_mz", the title on a Korean device, whose words stay Korean
  // whatever the game language) names a picture of its own and is kept.
  static std::string LangPicture(const std::string& spriteName);

  // Store links: build settings (game/data/BuildSettings.h).
  static const std::string androidOtherURL;
  static const std::string androidMoreURL;
  static const std::string androidFavoURL;
};
