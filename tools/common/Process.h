#pragma once
#include <string>
#include <vector>

namespace rrtools {

struct ProcessResult {
  bool started = false;  // false when the program could not be found or spawned
  int exitCode = -1;     // valid when started; -1 when it died from a signal
  std::string output;    // its standard output, when captured
};

// Runs argv[0] (searched on PATH) with the given arguments, never through a shell, so manifest
// text such as a speech line reaches the program as one argument whatever characters it holds.
// Standard input is /dev/null; standard output is captured when captureOutput is set, else
// discarded; standard error is inherited so the program's own complaints reach the build log.
ProcessResult RunProcess(const std::vector<std::string>& argv, bool captureOutput);

}  // namespace rrtools
