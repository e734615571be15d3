#!/bin/bash
# The slowest frame of a first visit to each level against that level's steady frame, from
# --frame-stats of a headless run: the grid is opened, the tile is selected (which reads the level
# ahead), 300 frames pass, the tile is opened and 240 frames are drawn. With --quick, a quick
# player's visit: the tile is opened 15 frames (a quarter of a second) after it was selected.
# The steady frame is the median of the drawn frames among the last 100 (a still screen is not
# drawn at all).
#   tools/perf/first-visit.sh [--quick] [BUILD_DIR] [LEVEL ...]     (default: build/release, levels 1-30)
set -euo pipefail
. "$(dirname "$0")/common.sh"
between=300
if [ "${1:-}" = "--quick" ]; then
  between=15
  shift
fi
perf_args $(seq 1 30) -- "$@"
for level in "${items[@]}"; do
  dir=$(perf_data_dir "$level")
  printf 'frames 2\ntap startBtn\nframes 31\ntap %s\nframes %s\ntap %s\nframes 240\n' "$level" "$between" "$level" > "$dir/script.txt"
  XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp} "$game" --headless --data-dir "$dir" --lang en --screen 1136x640 \
    --script "$dir/script.txt" --frame-stats "$dir/frames.csv" > /dev/null 2>&1 || { echo "level $level: the run failed" >&2; rm -rf "$dir"; continue; }
  # The opening tap is frame 2 + 1 + 31 + $between; its frames and the ones after it count.
  open=$((2 + 1 + 31 + between))
  worst=$(awk -F, -v o="$open" 'NR > 1 && NR - 1 >= o && $2 > w { w = $2 } END { print w + 0 }' "$dir/frames.csv")
  steady=$(tail -n 100 "$dir/frames.csv" | awk -F, '$5 != 0 { print $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print 0; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  if [ "$steady" = 0 ]; then
    # Nothing drew at the end: the drawn frames after the opening stand in.
    steady=$(awk -F, -v o="$open" 'NR > 1 && NR - 1 > o && $5 == 1 { print $2 }' "$dir/frames.csv" | sort -g |
      awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] + 0 }')
  fi
  awk -v l="$level" -v w="$worst" -v s="$steady" 'BEGIN { printf "level %2d: slowest %.2f ms, steady %.2f ms, %.1fx\n", l, w, s, (s > 0 ? w / s : 0) }'
  rm -rf "$dir"
done
