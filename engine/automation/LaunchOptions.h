#pragma once
#include <string>
#include <vector>

namespace engine {

// How the program was asked to run: the command line, parsed and checked. Values are syntax-checked
// here; whether a file opens or a folder can be written is found out by whoever uses it.
struct LaunchOptions {
  enum class Ads { Fill, Fail };
  enum class RendererKind { Auto, Software, Accelerated };

  bool headless = false;
  std::string dataDir;        // empty: the default persistent data folder
  std::string lang;           // empty: the system language
  int screenWidth = 1136;
  int screenHeight = 640;
  bool screenGiven = false;   // --screen was on the command line
  std::string channel;        // empty: the default store channel
  Ads ads = Ads::Fill;
  std::string script;
  std::string screenshotDir;  // empty: the working folder
  bool demo = false;
  int frames = 0;             // 0: run until quit (or the script ends)
  RendererKind renderer = RendererKind::Auto;
  std::string frameStats;     // empty: none; else a CSV file of per-frame figures
  bool drawAll = false;       // draw every frame in full, even one in which nothing changed
  bool verbose = false;       // echo the log's verbose lines too
  bool help = false;
  bool version = false;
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
