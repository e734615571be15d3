#!/usr/bin/env bash
# Sets everything up and runs every test: the debug suite, then the same suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer (build/asan), then the walkthroughs against the
# release build players get (build/release). Ends with ctest's summary lines.
# RR_SKIP_ASAN=1 leaves the sanitizer suite out (a quick local run).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${RR_JOBS:-$(nproc)}"
scripts/setup.sh
# Layout and lint rules first: a finding stops the run before anything is built.
scripts/lint.sh
# Folders include only folders below them (layers.txt); a wrong-way include fails at once.
cmake -P scripts/check-layers.cmake
scripts/build.sh debug
# The plug-in thread stress test once more under ThreadSanitizer: only its own small target
# (tests/tsan.cmake); the debug test run below runs it as tsan.PluginThreadStress.
if [ ! -f build/tsan/build.ninja ]; then
  cmake --preset tsan >/dev/null
fi
cmake --build --preset tsan --target rr_tsan_stress -j "$jobs"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
status=0
# The browser test (label "web") needs the web build, which scripts/web.sh makes and tests.
ctest --preset debug -j "$jobs" -LE web || status=$?

if [ "${RR_SKIP_ASAN:-0}" != 1 ]; then
  # Built after the debug run, not beside it, and run on its own: its tests are slower and share
  # the machine with nothing else. The preset leaves out the benchmarks and the ThreadSanitizer
  # test the debug run has already run; everything else (unit tests, walkthroughs, fuzz corpora)
  # runs again with the sanitizers, which stop a test at the first report.
  scripts/build.sh asan
  ctest --preset asan -j "$jobs" -LE web || status=$?
fi
# The optimised build plays differently only where the code has undefined behaviour or a race
# with timing; its walkthroughs are quick. It is the tree scripts/play.sh builds.
scripts/build.sh release
ctest --preset release -j "$jobs" -LE web || status=$?
exit "$status"
