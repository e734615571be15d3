#!/usr/bin/env bash
# The demo in a real X window (Xvfb): a script running inside the window backend waits for a
# click on the demo's counter button, which this test makes with real X pointer events (xdotool);
# then the script resizes the window and waits for a second click where the button is now.
#   window-click.sh APP OUTPUT_DIR SOURCE_DIR
# Exit 77 (skipped) when xvfb-run, xauth or xdotool is missing.
set -uo pipefail
app=$1
out=$2
src=$3

what="window test"
. "$(dirname "$0")/window-common.sh"

# Waits up to 30 s for the script to write the dump NAME, while the game still runs.
await_dump() {
  for _ in $(seq 300); do
    [ -f "$out/$1" ] && return
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  fail "the script never wrote $1 ${2:-}"
}

rm -rf "$out"
mkdir -p "$out"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Sanitizer builds: D-Bus (loaded by SDL's X11 driver) keeps a buffer until exit.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$src/tests/scripts/lsan.supp"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$out}"

"$app" --demo --renderer software --data-dir "$out/data" --screenshot-dir "$out" \
  --script "$src/tests/scripts/window-click.txt" >"$out/app.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null' EXIT

wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Remote Riddles$' 2>/dev/null | head -n 1)
[ -n "$wid" ] || fail "no visible window titled 'Remote Riddles' within 30 s"

# The script dumps the scene once the demo is up; the dump says where the button is.
await_dump ready.json
centre=$(cmake -DDUMP="$out/ready.json" -DOBJECT=ClickButton -P "$src/tests/scripts/dump-centre.cmake") ||
  fail "no ClickButton in the dump"
read -r x y <<<"$centre"

xdotool mousemove --window "$wid" "$x" "$y" click 1 || fail "xdotool could not click"

# The script then resizes the window to 800x600 and dumps the scene laid out at that size.
await_dump resized.json "(did 'screen 800x600' fail?)"
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "800x600" ] || fail "the window is $geometry after 'screen 800x600'"
centre=$(cmake -DDUMP="$out/resized.json" -DOBJECT=ClickButton -P "$src/tests/scripts/dump-centre.cmake") ||
  fail "no ClickButton in the dump after the resize"
read -r x2 y2 <<<"$centre"
xdotool mousemove --window "$wid" "$x2" "$y2" click 1 || fail "xdotool could not click"

wait "$pid"
rc=$?
trap - EXIT
[ "$rc" -eq 0 ] || fail "the app exited with status $rc"
grep -q . "$out/clicked.png" 2>/dev/null || fail "no screenshot"
echo "window test: click at ($x, $y) arrived, and at ($x2, $y2) after the resize to 800x600; screenshots in $out"
