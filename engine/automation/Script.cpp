/*
 * Turns the text of an automation script into a list of commands, or into one message naming the
 * file and line of the first mistake. LoadScript reads the file whole and hands it to ParseScript,
 * which cuts it into lines and has SplitLine break each one into words. Parsing stops at the first
 * bad line while the commands before it stay in the result, so a caller must look at the error
 * before using the list.
 */
#include "engine/automation/Script.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Carriage return counts as a blank, which is how lines ending in CR LF lose their CR.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits one line into words; returns an empty string or what is wrong.
std::string SplitLine(std::string_view line, std::vector<std::string>& words) {
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    // Tested only where a word begins, so a#b is one word and not a word with a comment.
    if (line[i] == '#') break;
    std::string word;
    if (line[i] == '"') {
      const size_t open = i++;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // A backslash escapes only a quote or another backslash; before other characters it is
        // kept, so "a\b" stays as written.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          word.push_back(line[i++]);
          continue;
        }
        word.push_back(c);
      }
      if (!closed) return "unterminated quoted string starting at column " + std::to_string(open + 1);
      if (i < line.size() && !IsBlank(line[i]) && line[i] != '#')
        return "text right after a closing quote at column " + std::to_string(i + 1);
    } else {
      while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] == '"')
          return "quote inside a word at column " + std::to_string(i + 1) + " (put the whole word in quotes)";
        word.push_back(line[i++]);
      }
    }
    words.push_back(std::move(word));
  }
  return {};
}

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

}  // namespace

ScriptParse ParseScript(std::string_view text, const std::string& file) {
  ScriptParse r;
  r.script.file = file;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  size_t pos = 0;
  // With a newline at the very end, pos equals the size once more and gives an empty last line,
  // which is skipped; without one, pos ends at size + 1.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view line = text.substr(pos, nl - pos);
    ++lineNo;
    pos = nl + 1;
    ScriptCommand cmd;
    cmd.line = lineNo;
    if (std::string why = SplitLine(line, cmd.words); !why.empty()) {
      r.error = "script " + file + ":" + std::to_string(lineNo) + ": " + why;
      return r;
    }
    if (cmd.words.empty()) continue;
    // The text for messages stops before a trailing comment.
    std::string_view shown = line;
    if (size_t hash = shown.find(" #"); hash != std::string_view::npos) {
      // Only if that '#' is outside quotes: re-split the prefix and compare word counts.
      std::vector<std::string> prefixWords;
      // For tap "a #b" the prefix ends inside the quotes and does not split, so the message keeps
      // the whole line.
      if (SplitLine(shown.substr(0, hash), prefixWords).empty() && prefixWords == cmd.words)
        shown = shown.substr(0, hash);
    }
    cmd.text = Trim(shown);
    r.script.commands.push_back(std::move(cmd));
  }
  return r;
}

ScriptParse LoadScript(const std::string& path) {
  auto refuse = [&](const std::string& why) {
    ScriptParse r;
    r.script.file = path;
    r.error = "script " + path + ": " + why;
    return r;
  };
  // A folder opens as a stream that reads nothing: the script would pass having run nothing.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return refuse("is a folder, not a script file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return refuse("cannot open the file");
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return refuse("cannot read the file");
  return ParseScript(ss.str(), path);
}

}  // namespace engine
