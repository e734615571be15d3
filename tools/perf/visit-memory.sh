#!/bin/bash
# Peak memory (maximum resident set) of a headless run that opens levels 1..N from the grid one
# after the other, going home after each, for each N given.
#   tools/perf/visit-memory.sh [BUILD_DIR] [N ...]     (default: build/release, 1 5 10 29)
set -euo pipefail
. "$(dirname "$0")/common.sh"
perf_args 1 5 10 29 -- "$@"
for n in "${items[@]}"; do
  dir=$(perf_data_dir 30)
  {
    echo "frames 2"
    for level in $(seq 1 "$n"); do
      printf 'tap startBtn\nframes 31\ntap %s\nframes 60\ntap %s\nframes 120\n' "$level" "$level"
      [ "$level" = 1 ] && printf 'tap btnClose\nframes 2\n'  # the first level's guide
      printf 'tap menuBtn\nframes 2\ntap homeBtn\nframes 60\nexpect frame MainFrame\n'
    done
  } > "$dir/script.txt"
  if /usr/bin/time -f "%M" -o "$dir/peak" env XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp} "$game" --headless \
      --data-dir "$dir" --lang en --screen 1136x640 --script "$dir/script.txt" > /dev/null 2>&1; then
    echo "$n level(s): peak $(( $(tail -1 "$dir/peak") / 1024 )) MiB"
  else
    echo "$n level(s): the run failed" >&2
  fi
  rm -rf "$dir"
done
