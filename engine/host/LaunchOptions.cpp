/*
 * Turns the command line into a LaunchOptions, driven by two tables of OptionDef: the engine's
 * fixed list and the game's list that DeclareGameOption fills. ParseLaunchOptions splits each
 * argument into name and value, finds the definition and runs its apply, which checks the value
 * and stores it; the first complaint ends the loop and becomes the error. The help text is made
 * from the same tables, so an option added to either is both parsed and listed. Game options have
 * to be declared before the parse that should accept them.
 */
#include "engine/host/LaunchOptions.h"

#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <functional>
#include <memory>
#include <optional>

namespace engine {
namespace {

// The pointers are borrowed: from string literals for the engine's options, from the strings in
// GameOptionTexts for the game's.
struct OptionDef {
  const char* name;       // without the leading dashes
  const char* valueName;  // nullptr: a switch
  const char* help;
  // Stores the value; returns an empty string or what is wrong with it.
  std::function<std::string(LaunchOptions&, const std::string&)> apply;
};

// The number must fill the whole text: "12px", " 12", "+12", an empty string and a value too large
// for int all give nullopt. "-5" does parse, so callers check the range themselves.
std::optional<int> ParseInt(const std::string& s) {
  int v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  if (ec != std::errc() || p != end || s.empty()) return std::nullopt;
  return v;
}

const std::vector<OptionDef>& Options() {
  static const std::vector<OptionDef> defs = {
      {"headless", nullptr, "run without a window or sound device, on a virtual clock (1/60 s per frame)",
       [](LaunchOptions& o, const std::string&) {
         o.headless = true;
         return std::string();
       }},
      {"data-dir", "DIR", "keep saves and settings in DIR instead of the persistent data folder",
       [](LaunchOptions& o, const std::string& v) {
         if (v.empty()) return std::string("needs a folder");
         o.dataDir = v;
         return std::string();
       }},
      {"lang", "CODE", "play in this language (en, ch or zh-cn, jp or ja, zh-tw, ko, or a locale name)",
       [](LaunchOptions& o, const std::string& v) {
         // The code is kept as typed: "ch" stays "ch" in o.lang, and PlatformLanguageValue maps it
         // when the platform needs it.
         if (!IsKnownLanguageCode(v)) return "unknown language '" + v + "'";
         o.lang = v;
         return std::string();
       }},
      {"screen", "WxH", "window (or off-screen surface) size in pixels, e.g. 1136x640",
       [](LaunchOptions& o, const std::string& v) {
         std::string bad = ParseScreenSize(v, o.screenWidth, o.screenHeight);
         // Set only for a good size; it tells a typed 1136x640 from the same default.
         if (bad.empty()) o.screenGiven = true;
         return bad;
       }},
      {"script", "FILE", "run the automation script FILE, then exit (status 1 at the first failing command)",
       [](LaunchOptions& o, const std::string& v) {
         if (v.empty()) return std::string("needs a file");
         o.script = v;
         return std::string();
       }},
      {"screenshot-dir", "DIR", "folder for screenshots and dumps named by a script with a relative path",
       [](LaunchOptions& o, const std::string& v) {
         if (v.empty()) return std::string("needs a folder");
         o.screenshotDir = v;
         return std::string();
       }},
      {"frame-stats", "FILE", "write one CSV line per frame to FILE: frame,ms,quads,pixels,drawn",
       [](LaunchOptions& o, const std::string& v) {
         if (v.empty()) return std::string("needs a file");
         o.frameStats = v;
         return std::string();
       }},
      {"draw-all", nullptr,
       "draw every frame in full, even one in which nothing on screen changed (to measure a frame)",
       [](LaunchOptions& o, const std::string&) {
         o.drawAll = true;
         return std::string();
       }},
      {"demo", nullptr, "open the widget demo instead of the game",
       [](LaunchOptions& o, const std::string&) {
         o.demo = true;
         return std::string();
       }},
      {"frames", "N", "run N frames, then exit (smoke tests)",
       [](LaunchOptions& o, const std::string& v) {
         auto n = ParseInt(v);
         // Zero is refused because frames == 0 already means no limit.
         if (!n || *n < 1) return "expected a whole number of frames from 1, got '" + v + "'";
         o.frames = *n;
         return std::string();
       }},
      {"renderer", "auto|software|accelerated",
       "how the window draws: software, the accelerated driver, or auto (the GPU where there is one, else software)",
       [](LaunchOptions& o, const std::string& v) {
         if (v == "auto") o.renderer = LaunchOptions::RendererKind::Auto;
         else if (v == "software") o.renderer = LaunchOptions::RendererKind::Software;
         else if (v == "accelerated") o.renderer = LaunchOptions::RendererKind::Accelerated;
         else return "expected auto, software or accelerated, got '" + v + "'";
         return std::string();
       }},
      {"verbose", nullptr, "also print the game's traces of play (counters, angles) with the log",
       [](LaunchOptions& o, const std::string&) {
         o.verbose = true;
         return std::string();
       }},
      {"help", nullptr, "show this list and exit",
       [](LaunchOptions& o, const std::string&) {
         o.help = true;
         return std::string();
       }},
      {"version", nullptr, "show the version and exit",
       [](LaunchOptions& o, const std::string&) {
         o.version = true;
         return std::string();
       }},
  };
  return defs;
}

// The game's options, as OptionDefs that store into LaunchOptions::game. Function-local, so that
// declarations from static initialisers of any file find it made.
std::vector<OptionDef>& GameOptions() {
  static std::vector<OptionDef> defs;
  return defs;
}

// Owns the names and texts that the game's OptionDefs point to.
std::vector<std::unique_ptr<GameLaunchOption>>& GameOptionTexts() {
  static std::vector<std::unique_ptr<GameLaunchOption>> texts;
  return texts;
}

// Returns nullptr for an unknown name. The result points into a table, so a pointer to a game
// option is good only until the next declaration, which may move the entries.
const OptionDef* FindOption(const std::string& name) {
  for (const OptionDef& s : Options())
    if (name == s.name) return &s;
  for (const OptionDef& s : GameOptions())
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace

// An option given as "--name=" is present with an empty value, and that is returned, not the
// fallback.
std::string LaunchOptions::GameValue(const std::string& name, const std::string& fallback) const {
  auto it = game.find(name);
  return it == game.end() ? fallback : it->second;
}

// Entry i of the definitions points into entry i of the texts, so the two vectors must change
// together. Each text has its own heap block, so the pointers and the captured t stay valid when
// the vectors grow.
void DeclareGameOption(GameLaunchOption option) {
  for (const OptionDef& s : Options())
    if (option.name == s.name) return;
  auto& texts = GameOptionTexts();
  auto& defs = GameOptions();
  auto text = std::make_unique<GameLaunchOption>(std::move(option));
  const GameLaunchOption* t = text.get();
  // The value name comes from c_str and is never nullptr, so a game option takes a value even if
  // that name is empty. Without a check, any value is accepted.
  OptionDef def{t->name.c_str(), t->valueName.c_str(), t->help.c_str(), [t](LaunchOptions& o, const std::string& v) {
                  std::string why = t->check ? t->check(v) : std::string();
                  if (why.empty()) o.game[t->name] = v;
                  return why;
                }};
  for (size_t i = 0; i < defs.size(); ++i)
    if (texts[i]->name == t->name) {
      // The definition is replaced first, because assigning the text frees the strings that the
      // old definition points to. The option keeps its place in the help.
      defs[i] = std::move(def);
      texts[i] = std::move(text);
      return;
    }
  defs.push_back(std::move(def));
  texts.push_back(std::move(text));
}

// Width and height are written only once both have passed, so a bad text leaves them as they were.
// "1136x640" splits at index 4; "800x600x2" fails because "600x2" is not a whole number.
std::string ParseScreenSize(const std::string& v, int& width, int& height) {
  const size_t x = v.find_first_of("xX");
  std::string bad = "expected WIDTHxHEIGHT with both from 64 to 16384, got '" + v + "'";
  if (x == std::string::npos) return bad;
  auto w = ParseInt(v.substr(0, x)), h = ParseInt(v.substr(x + 1));
  if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) return bad;
  width = *w;
  height = *h;
  return {};
}

// Only the comparison ignores case: "CH" gives "zh-cn", while "JA" comes back as "JA". The
// unsigned char matters, since tolower is undefined for negative values other than EOF.
std::string PlatformLanguageValue(const std::string& code) {
  std::string lower;
  for (unsigned char c : code) lower.push_back(static_cast<char>(std::tolower(c)));
  // The game's own code for Chinese; as a locale it would be another language.
  return lower == "ch" ? "zh-cn" : code;
}

bool IsKnownLanguageCode(const std::string& code) {
  return LanguageFromOption(PlatformLanguageValue(code)).has_value();
}

// On an error the options read so far stay in the result, so look at ok() before using them.
LaunchParse ParseLaunchOptions(const std::vector<std::string>& args) {
  LaunchParse r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Refuses plain words, single-dash forms such as "-h", and a bare "--".
    if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
      r.error = "unexpected argument '" + arg + "' (see --help)";
      return r;
    }
    std::string name = arg.substr(2), value;
    bool inlineValue = false;
    // Splits at the first '=', so "--script=a=b" gives the value "a=b". The value is copied out
    // before the name is cut short.
    if (size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    const OptionDef* opt = FindOption(name);
    if (!opt) {
      r.error = "unknown option '--" + name + "' (see --help)";
      return r;
    }
    if (!opt->valueName) {
      // The flag records the '=' itself, so "--headless=" is refused too, though its value is
      // empty.
      if (inlineValue) {
        r.error = "option '--" + name + "' takes no value";
        return r;
      }
    } else if (!inlineValue) {
      // A following "--something" is the next option, not this one's value: "--script --headless"
      // is a missing value, not a script named "--headless".
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
        r.error = "option '--" + name + "' needs a value (" + opt->valueName + ")";
        return r;
      }
      // Steps past the value so that the loop does not read it as an option. A value that starts
      // with "--" has to be given with '='.
      value = args[++i];
    }
    if (std::string why = opt->apply(r.options, value); !why.empty()) {
      r.error = "option '--" + name + "': " + why;
      return r;
    }
  }
  // Checked after the loop because the two options may come in either order.
  if (!r.options.script.empty() && r.options.frames > 0)
    r.error = "options '--script' and '--frames' do not go together (a script says how many frames it runs)";
  return r;
}

// Starts at 1 because argv[0] is the program's name.
LaunchParse ParseLaunchOptions(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseLaunchOptions(args);
}

// Works in two passes: the first finds the widest left column over both tables, the second pads
// every line to it.
std::string LaunchOptionsHelp(const std::string& program) {
  std::string out = "usage: " + program + " [options]\n\noptions:\n";
  size_t width = 0;
  auto left = [](const OptionDef& s) {
    std::string l = std::string("  --") + s.name;
    if (s.valueName) l += std::string(" ") + s.valueName;
    return l;
  };
  const std::vector<OptionDef>* lists[] = {&Options(), &GameOptions()};
  for (const auto* list : lists)
    for (const OptionDef& s : *list) width = std::max(width, left(s).size());
  for (const auto* list : lists)
    for (const OptionDef& s : *list) {
      std::string l = left(s);
      // The widest engine entry, "--renderer" with its choices, is 38 characters with its indent,
      // so help texts start after 40 unless a game option is wider.
      l.resize(width + 2, ' ');
      out += l + s.help + "\n";
    }
  return out;
}

}  // namespace engine
