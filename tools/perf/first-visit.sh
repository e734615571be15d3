#!/bin/bash
# The slowest frame of a first visit to each level against that level's steady frame, from
# --frame-stats of a run that draws every frame (--draw-all): the grid is opened, the tile is
# selected (which reads the level ahead), 300 frames pass, the tile is opened and 240 frames are
# drawn; the steady frame is the median of the last 100. Headless, frames are not paced.
# With --quick, a quick player's visit: the tile is opened 15 frames after it was selected. Those
# frames must take the quarter of a second they take for a player, or the reading ahead gets no
# time: the run is a window paced at 60 frames a second, on $DISPLAY or under xvfb-run.
#   [RR_SCREEN=WxH] tools/perf/first-visit.sh [--quick] [BUILD_DIR] [LEVEL ...]
#   (default: 1136x640, build/release, levels 1-30)
set -euo pipefail
. "$(dirname "$0")/common.sh"
between=300
quick=false
if [ "${1:-}" = "--quick" ]; then
  between=15
  quick=true
  shift
fi
perf_args $(seq 1 30) -- "$@"
run=("$game" --headless)
if $quick; then
  if [ -n "${DISPLAY:-}" ]; then
    run=("$game" --renderer software)
  elif command -v xvfb-run > /dev/null; then
    run=(xvfb-run -a -s "-screen 0 2600x1500x24" "$game" --renderer software)
  else
    echo "no display and no xvfb-run: headless frames are not paced, so the reading ahead gets almost no time" >&2
  fi
fi
for level in "${items[@]}"; do
  # Every tile open: the preview shows level 30 until the tile is selected, so that selecting
  # it decodes its own preview, as for a player choosing a level other than the current one.
  dir=$(perf_data_dir 30)
  printf 'frames 2\ntap startBtn\nframes 31\ntap %s\nframes %s\ntap %s\nframes 240\n' "$level" "$between" "$level" > "$dir/script.txt"
  XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "${run[@]}" --draw-all \
    --data-dir "$dir" --lang en --screen "${RR_SCREEN:-1136x640}" --script "$dir/script.txt" --frame-stats "$dir/frames.csv" \
    > /dev/null 2>&1 || { echo "level $level: the run failed" >&2; rm -rf "$dir"; continue; }
  # The opening tap's first frame is 2 + 2 + 31 + 2 + $between + 1 (a tap takes two frames);
  # it and the frames after it count.
  open=$((2 + 2 + 31 + 2 + between + 1))
  worst=$(awk -F, -v o="$open" 'NR > 1 && NR - 1 >= o && $2 > w { w = $2 } END { print w + 0 }' "$dir/frames.csv")
  steady=$(tail -n 100 "$dir/frames.csv" | cut -d, -f2 | sort -g | sed -n '50p;51p' | awk '{ s += $1 } END { print s / 2 }')
  # The tile's selection (the tap's two frames and the next, which shows the preview) against
  # the grid's steady frame just before it.
  select=$(awk -F, 'NR - 1 >= 36 && NR - 1 <= 38 { if ($2 > w) w = $2 } END { print w + 0 }' "$dir/frames.csv")
  grid=$(awk -F, 'NR - 1 >= 20 && NR - 1 < 35 { print $2 }' "$dir/frames.csv" | sort -g | sed -n '8p')
  awk -v l="$level" -v w="$worst" -v s="$steady" -v t="$select" -v g="$grid" 'BEGIN {
    printf "level %2d: slowest %.2f ms, steady %.2f ms, %.1fx; selecting %.2f ms, grid %.2f ms\n", l, w, s, w / s, t, g }'
  rm -rf "$dir"
done
