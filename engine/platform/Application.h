#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SystemLanguage {
  Unknown,
  English,
  Chinese,  // no script or region given
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  French,
  German,
  Spanish,
  Italian,
  Portuguese,
  Russian,
  Dutch,
  Polish,
  Turkish,
  Arabic,
  Thai,
  Vietnamese,
  Indonesian,
};

enum class RuntimePlatform { Desktop, Android, IPhone, Web };

const char* ToString(SystemLanguage lang);

// Language of one POSIX locale name or language tag: "zh_CN.UTF-8", "zh-TW", "zh_Hant_HK",
// "ja_JP@euro", "en". nullopt when the text names no language at all ("", "C", "POSIX"), Unknown
// when it names one this table does not know.
std::optional<SystemLanguage> LanguageFromLocale(std::string_view locale);
// The user's language from the environment, in gettext's order of precedence: LANGUAGE (a
// colon-separated list; its first usable entry), LC_ALL, LC_MESSAGES, LANG. English when none of
// them names a language.
SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv);
// Value of the language command-line option: "zh-cn", "zh-tw", "ja", "ko", "en", and any locale
// name LanguageFromLocale understands; "jp" is accepted for Japanese. nullopt for anything else.
std::optional<SystemLanguage> LanguageFromOption(std::string_view value);

// Where the game keeps its files: `overrideDir` when given, else $XDG_DATA_HOME/remote-riddles
// (only an absolute XDG_DATA_HOME counts, as the base-directory rules say), else
// $HOME/.local/share/remote-riddles. No trailing slash.
std::string ResolvePersistentDataPath(const std::string& overrideDir,
                                      const std::function<const char*(const char*)>& getenv);

// Facts and switches of the running application. State lives in the current Runtime, so each
// test starts from the defaults.
class Application {
public:
  // argv of the program that opens a URL: {"xdg-open", url}. Returns whether it was started.
  using UrlOpener = std::function<bool(const std::vector<std::string>& argv)>;

  // Frames per second the window backend paces to; 0 or less: unlimited (the default, -1).
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);

  // Whether the game keeps running while its window is in the background (backend reads it).
  static bool runInBackground();
  static void setRunInBackground(bool on);

  // From the environment, unless the app passed a language option.
  static SystemLanguage systemLanguage();
  // For the app's `--lang` value. Unknown values are refused with a logged error and change
  // nothing; returns whether the value was taken.
  static bool SetLanguageOverride(std::string_view optionValue);
  static void setSystemLanguage(SystemLanguage lang);

  static RuntimePlatform platform();
  static void setPlatform(RuntimePlatform p);  // tests of platform-specific game paths
  static bool isMobilePlatform();

  // Whether the pictures of level `level` are on hand. In a browser the page fetches them in
  // packages while the game runs: a level whose package has not arrived yet is asked for ahead of
  // the others and reads as not ready; `opening` (the player is waiting for it) makes the page
  // show the wait. Elsewhere always ready.
  static bool levelAssetsReady(int level, bool opening);
  // Tests of the waiting paths; an empty check restores the platform's own.
  static void setLevelAssetsCheck(std::function<bool(int)> check);

  // Screen (window drawable) size in pixels, set by the window backend.
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);

  static bool multiTouchEnabled();
  static void setMultiTouchEnabled(bool on);

  // Opens an http://, https:// or market:// URL with the desktop's opener, started directly
  // (never through a shell) with the URL as one argument. Anything else, or a URL with control
  // characters in it, is refused with a logged error.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableURL(std::string_view url);
  // Replaces the process launcher (tests record calls); an empty function restores the default.
  static void SetUrlOpener(UrlOpener opener);

  // Asks the run loop to end after the current frame.
  static void Quit();

  // The persistent data folder, created on first use. Set the override (`--data-dir`) before
  // anything reads it: files already opened keep their old place.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string dir);
  // Start-up check of the data folder: creates it, locks it for as long as the Runtime lives (an
  // advisory flock on the folder itself; a folder another copy holds is refused), makes sure it
  // is a folder the game can write in (by creating and removing a file there), and removes the
  // temporary files that a process killed during a save left behind. Empty when the folder is
  // usable; else one line saying why not (the program then stops rather than play on saving
  // nothing, or over another copy's progress).
  static std::string PrepareDataFolder();
};

// Thin spellings used by the game's code.
struct Screen {
  static int width() { return Application::screenWidth(); }
  static int height() { return Application::screenHeight(); }
};

}  // namespace engine
