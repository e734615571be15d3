#!/usr/bin/env bash
# Checks the C++ layout (.clang-format) and the bug-prone and performance rules (.clang-tidy) over
# the whole tree; exits non-zero on any finding and prints each one.
#
#   scripts/lint.sh          check everything
#   scripts/lint.sh --fix    rewrite the layout of every file in place (then check the rest)
#   scripts/lint.sh FILE...  check only these files (layout, and tidy for those that compile)
#
# clang-tidy reads the compile commands of the debug build (build/debug), configured first. RR_JOBS sets how many files are checked at once (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${RR_JOBS:-$(nproc)}"
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi

for tool in clang-format clang-tidy; do
  command -v "$tool" >/dev/null || { echo "lint: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done

if [ $# -gt 0 ]; then
  files=("$@")
else
  # Every C++ file git knows, including ones not committed yet; web/include holds the browser
  # toolchain's stand-in headers, laid out as upstream wrote them.
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | grep -v '^web/include/' || true)
fi

status=0
if [ "$fix" = 1 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r -P "$jobs" -n 16 clang-format -i
fi
echo "lint: layout of ${#files[@]} files"
fmt=$(mktemp)
if ! printf '%s\0' "${files[@]}" | xargs -0 -r -P "$jobs" -n 16 clang-format --dry-run -Werror 2>"$fmt"; then
  grep -E '^[^ ].*: error:' "$fmt" | cut -d: -f1 | sort -u | sed 's/$/: layout differs from .clang-format (scripts\/lint.sh --fix)/'
  status=1
fi
rm -f "$fmt"

# Configured afresh each time: sources are globbed, so a file added since the last configure would
# otherwise have no compile command and go unchecked.
cmake --preset debug >/dev/null
# Only files with a compile command are translation units; headers are checked through them.
mapfile -t units < <(python3 - "${files[@]}" <<'PY'
import json, os, sys
db = json.load(open("build/debug/compile_commands.json"))
known = {os.path.realpath(e["file"]) for e in db}
for f in sys.argv[1:]:
    if f.endswith(".cpp") and os.path.realpath(f) in known:
        print(f)
PY
)
echo "lint: tidy of ${#units[@]} translation units"
out=$(mktemp)
if ! printf '%s\0' "${units[@]}" | xargs -0 -r -P "$jobs" -n 4 clang-tidy -p build/debug --quiet >"$out" 2>/dev/null; then
  status=1
fi
# clang-tidy prints each header finding once per file that includes it.
grep -E ': (error|warning): ' "$out" | sort -u || true
rm -f "$out"
[ "$status" = 0 ] && echo "lint: clean"
exit "$status"
