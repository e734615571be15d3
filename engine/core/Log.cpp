/*
 * Sends each line to stderr, if echo allows, and to the current Runtime's list, which the queries
 * read and Clear empties.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
bool g_echo = true;
bool g_verbose = false;
const std::vector<std::string> kNoLines;

// `echo` gates only stderr: a muted verbose line is still recorded, and the level prefix never is.
void Write(const char* level, std::string_view line, bool echo = true) {
  // A string_view need not end in a null, so the precision bounds the read.
  if (g_echo && echo) std::fprintf(stderr, "%s%.*s\n", level, static_cast<int>(line.size()), line.data());
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->logLines().emplace_back(line);
}
}  // namespace

void Log::Verbose(std::string_view line) { Write("", line, g_verbose); }
void Log::Info(std::string_view line) { Write("", line); }
void Log::Warning(std::string_view line) { Write("warning: ", line); }
void Log::Error(std::string_view line) { Write("error: ", line); }

const std::vector<std::string>& Log::Lines() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->logLines() : kNoLines;
}

bool Log::Contains(std::string_view fragment) { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
size_t Log::Count(std::string_view fragment) {
  size_t n = 0;
  for (const auto& l : Lines())
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void Log::Clear() {
  if (Runtime* rt = Runtime::CurrentOrNull()) rt->logLines().clear();
}

void Log::SetEcho(bool echo) { g_echo = echo; }
void Log::SetVerbose(bool verbose) { g_verbose = verbose; }

}  // namespace engine
