#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine log. Every line goes to stderr (unless muted) and is kept, so tests can read back the
// diagnostic lines the game writes. The buffer belongs to the current Runtime; without one, lines
// only go to stderr. Verbose lines (traces of play: a counter, a hand's angle) are kept like the
// others but reach stderr only when asked for (--verbose), so a player's console stays quiet.
class Log {
public:
  static void Verbose(std::string_view line);
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);

  // Lines written since the current Runtime was created (or since Clear), oldest first.
  static const std::vector<std::string>& Lines();
  static bool Contains(std::string_view fragment);
  static size_t Count(std::string_view fragment);
  static void Clear();
  // Tests mute stderr echo so expected errors do not clutter the output.
  static void SetEcho(bool echo);
  // Whether verbose lines are echoed too (off unless the command line asks).
  static void SetVerbose(bool verbose);
};

}  // namespace engine

// The game's code writes its diagnostics the way its authors did.
struct Debug {
  static void LogVerbose(std::string_view line) { engine::Log::Verbose(line); }
  static void Log(std::string_view line) { engine::Log::Info(line); }
  static void LogWarning(std::string_view line) { engine::Log::Warning(line); }
  static void LogError(std::string_view line) { engine::Log::Error(line); }
};
