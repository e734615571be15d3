#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One command of an automation script: its words with quotes removed, where it was written, and
// the line as written (for failure messages).
struct ScriptCommand {
  int line = 0;
  std::string text;
  std::vector<std::string> words;
};

struct Script {
  std::string file;  // as named on the command line; used in messages
  std::vector<ScriptCommand> commands;
};

struct ScriptParse {
  Script script;
  // Empty on success; else "script FILE:LINE: what is wrong".
  std::string error;
  bool ok() const { return error.empty(); }
};

// Line-based: one command per line, words separated by blanks, "double quotes" around a word with
// blanks in it (\" and \\ inside quotes), '#' at the start of a word begins a comment, blank lines
// are skipped. A byte-order mark and CR line ends are accepted.
ScriptParse ParseScript(std::string_view text, const std::string& file);
ScriptParse LoadScript(const std::string& path);

}  // namespace engine
