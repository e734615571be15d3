#!/usr/bin/env bash
# Takes the README's pictures of the focus ring (docs/keys/level.png, goods.png, popup.png) from
# the game itself, played by keys (tools/docs/keys.txt).
#   tools/docs/keys.sh [BUILD_DIR]      (default build/debug)
set -euo pipefail
cd "$(dirname "$0")/../.."
exe="${1:-build/debug}/remote-riddles"
[ -x "$exe" ] || { echo "keys: no $exe (build it first: scripts/build.sh debug)" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$exe" --headless --lang en --data-dir "$work/data" --script tools/docs/keys.txt --screenshot-dir "$work/shots" >/dev/null
mkdir -p docs/keys
cp "$work/shots/level.png" "$work/shots/goods.png" "$work/shots/popup.png" docs/keys/
