#!/usr/bin/env bash
# Sets everything up and runs every test; ends with ctest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh debug
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --preset debug -j "${RR_JOBS:-$(nproc)}"
