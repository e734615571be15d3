#!/bin/bash
# The slowest frame of a first visit to each level against that level's steady frame, from
# --frame-stats of a headless run: the grid is opened, the tile is selected (which reads the level
# ahead), 300 frames pass, the tile is opened and 240 frames are drawn.
#   tools/perf/first-visit.sh [BUILD_DIR] [LEVEL ...]     (default: build/release, levels 1-30)
set -euo pipefail
. "$(dirname "$0")/common.sh"
perf_args $(seq 1 30) -- "$@"
for level in "${items[@]}"; do
  dir=$(perf_data_dir "$level")
  printf 'frames 2\ntap startBtn\nframes 31\ntap %s\nframes 300\ntap %s\nframes 240\n' "$level" "$level" > "$dir/script.txt"
  XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp} "$game" --headless --data-dir "$dir" --lang en --screen 1136x640 \
    --script "$dir/script.txt" --frame-stats "$dir/frames.csv" > /dev/null 2>&1 || { echo "level $level: the run failed" >&2; rm -rf "$dir"; continue; }
  # The opening tap is frame 334 (2 + 1 + 31 + 300); its frames and the ones after it count.
  worst=$(awk -F, 'NR > 1 && NR - 1 >= 334 && $2 > w { w = $2 } END { print w + 0 }' "$dir/frames.csv")
  steady=$(tail -n 100 "$dir/frames.csv" | cut -d, -f2 | sort -g | sed -n '50p;51p' | awk '{ s += $1 } END { print s / 2 }')
  awk -v l="$level" -v w="$worst" -v s="$steady" 'BEGIN { printf "level %2d: slowest %.2f ms, steady %.2f ms, %.1fx\n", l, w, s, w / s }'
  rm -rf "$dir"
done
