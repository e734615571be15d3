#!/usr/bin/env bash
# The game in a real X window (Xvfb), played on the X keyboard (xdotool): Tab until the script
# reports the focus on the start button, then Return, which must open the introduction. Shows that
# the window's keys reach the focus as the script's do.
#   window-keys.sh APP OUTPUT_DIR SOURCE_DIR
# Exit 77 (skipped) when xvfb-run, xauth or xdotool is missing.
set -uo pipefail
app=$1
out=$2
src=$3

what="window keys test"
. "$(dirname "$0")/window-common.sh"

rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$src/tests/scripts/lsan.supp"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$out}"

"$app" --renderer software --lang en --data-dir "$out/data" --screenshot-dir "$out" \
  --script "$src/tests/scripts/window-keys.txt" >"$out/app.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Remote Riddles$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no visible window titled 'Remote Riddles' within 30 s"
for _ in $(seq 300); do
  [ -f "$out/ready.json" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the game stopped before the title screen"
  sleep 0.1
done
[ -f "$out/ready.json" ] || fail "the script never reached the title screen"
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid" 2>/dev/null

tabs=0
while [ ! -f "$out/focused.json" ]; do
  [ "$tabs" -lt 40 ] || fail "40 presses of Tab never brought the focus to the start button"
  kill -0 "$pid" 2>/dev/null || fail "the game stopped while Tab was pressed"
  xdotool key --window "$wid" Tab || fail "xdotool could not press Tab"
  tabs=$((tabs + 1))
  sleep 0.3
done
xdotool key --window "$wid" Return || fail "xdotool could not press Return"

wait "$pid"
rc=$?
trap - EXIT
[ "$rc" -eq 0 ] || fail "the app exited with status $rc"
echo "window keys test: $tabs Tab presses brought the focus to the start button and Return opened the introduction"
