#!/usr/bin/env bash
# Line and branch coverage of the engine, the game, the app and the tools by the whole test suite:
# builds the coverage preset (build/coverage), runs every test but the browser one, and writes
# build/coverage/report/index.html (one page per source file) and a summary on the console.
# There is no threshold: the report is for finding what no test reaches.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${RR_JOBS:-$(nproc)}"
scripts/setup.sh
if ! command -v gcovr >/dev/null; then
  SUDO=(); [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends gcovr
fi
scripts/build.sh coverage
# Counters from an earlier run would add up with this one's.
find build/coverage -name '*.gcda' -delete
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --preset coverage -j "$jobs" || echo "coverage: some tests failed; the report covers what ran"
mkdir -p build/coverage/report
gcovr --root . --object-directory build/coverage -j "$jobs" \
  --filter 'engine/' --filter 'game/' --filter 'app/' --filter 'tools/' --gcov-ignore-parse-errors \
  --html-details build/coverage/report/index.html --print-summary
echo "coverage: build/coverage/report/index.html"
