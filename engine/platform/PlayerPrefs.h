#pragma once
#include <string>

namespace engine {

// Key-value preferences of the player, kept in "prefs.json" in the persistent data folder. The
// file is read on first use and written whole (atomically) by Save() and when the Runtime shuts
// down. Each key holds one type: asking for another type answers the default value. A value of a
// kind the game never sets (a boolean, say) is kept as it was read and written back unchanged.
class PlayerPrefs {
public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Writes the file now if anything changed since it was read or last written. False (logged)
  // if the write failed; the preferences stay in memory and are tried again at the next Save.
  static bool Save();

  // Full path of the preferences file.
  static std::string FilePath();
};

}  // namespace engine
