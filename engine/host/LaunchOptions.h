#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

// How the program was asked to run: the command line, parsed and checked. Values are syntax-checked
// here; whether a file opens or a folder can be written is found out by whoever uses it.
struct LaunchOptions {
  enum class RendererKind { Auto, Software, Accelerated };

  bool headless = false;
  std::string dataDir;  // empty: the default persistent data folder
  std::string lang;     // empty: the system language
  int screenWidth = 1136;
  int screenHeight = 640;
  bool screenGiven = false;  // --screen was on the command line
  std::string script;
  std::string screenshotDir;  // empty: the working folder
  bool demo = false;
  int frames = 0;  // 0: run until quit (or the script ends)
  RendererKind renderer = RendererKind::Auto;
  std::string frameStats;  // empty: none; else a CSV file of per-frame figures
  bool drawAll = false;    // draw every frame in full, even one in which nothing changed
  bool verbose = false;    // echo the log's verbose lines too
  bool help = false;
  bool version = false;
  // The values of the game's own options (GameLaunchOption) that the command line gave, by name.
  std::map<std::string, std::string> game;

  // The game option's value, or `fallback` when the command line did not give it.
  std::string GameValue(const std::string& name, const std::string& fallback = {}) const;
};

// An option only the game knows (its store channel, its emulated ads), declared by the game from
// a static initialiser as it registers its boot (GameBoot.h), so that the engine names none of
// them. ParseLaunchOptions then takes `--name VALUE` and `--name=VALUE`, refuses a value that
// `check` finds wrong (it returns what is wrong, or an empty string) and keeps the value in
// LaunchOptions::game; --help lists it after the engine's own options.
struct GameLaunchOption {
  std::string name;       // without the leading dashes
  std::string valueName;  // how --help shows the value ("NAME", "fill|fail")
  std::string help;
  std::function<std::string(const std::string& value)> check;
};
// A second declaration of the same name replaces the first; the engine's own names cannot be
// taken.
void DeclareGameOption(GameLaunchOption option);
struct GameOptionDeclaration {
  explicit GameOptionDeclaration(GameLaunchOption option) { DeclareGameOption(std::move(option)); }
};

struct LaunchParse {
  LaunchOptions options;
  // Empty when the command line was good; otherwise one line saying what is wrong with which
  // argument (the program prints it and exits with status 2).
  std::string error;
  bool ok() const { return error.empty(); }
};

// Accepts "--name value" and "--name=value"; a later repetition of an option wins.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args);
LaunchParse ParseLaunchOptions(int argc, char** argv);

// The --help text: a usage line and one line per option.
std::string LaunchOptionsHelp(const std::string& program);

// A screen size "WxH" (both from 64 to 16384 pixels), as --screen and the script command `screen`
// take it. Empty when good; otherwise what is wrong with it.
std::string ParseScreenSize(const std::string& text, int& width, int& height);

// Language codes accepted by --lang: the platform's (zh-cn, zh-tw, ja or jp, ko, en, locale
// names) and the game's own "ch" for Simplified Chinese.
bool IsKnownLanguageCode(const std::string& code);
// The value to hand to Application::SetLanguageOverride for a --lang code.
std::string PlatformLanguageValue(const std::string& code);

}  // namespace engine
