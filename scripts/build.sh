#!/usr/bin/env bash
# Configures and builds one preset (default: debug). Used by play.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
jobs="${RR_JOBS:-$(nproc)}"
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset" -j "$jobs"
