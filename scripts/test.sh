#!/usr/bin/env bash
# Sets everything up and runs every test; ends with ctest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Folders include only folders below them (layers.txt); a wrong-way include fails at once.
cmake -P scripts/check-layers.cmake
scripts/build.sh debug
# The plug-in thread stress test once more under ThreadSanitizer: only its own small target
# (tests/tsan.cmake); the debug test run below runs it as tsan.PluginThreadStress.
if [ ! -f build/tsan/build.ninja ]; then
  cmake --preset tsan >/dev/null
fi
cmake --build --preset tsan --target rr_tsan_stress -j "${RR_JOBS:-$(nproc)}"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
# The browser test (label "web") needs the web build, which scripts/web.sh makes and tests.
ctest --preset debug -j "${RR_JOBS:-$(nproc)}" -LE web
