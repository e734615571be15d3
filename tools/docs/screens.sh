#!/usr/bin/env bash
# Takes the README's screenshots afresh from the game itself: every level as it opens (with its
# riddle and the emulated banner on show) in each language into docs/levels/lvN_LANG.png, and
# the screens of docs/screens/LANG/ (levels 1-5 and the popups of tools/docs/popups.txt), and
# the README's title and level 5 at full size (docs/title.png, docs/level5.png). The same levels
# and popups at 1920 x 1080 (drawn from the 2x pictures) go to docs/levels-1080/ and
# docs/screens-1080/LANG/.
# Pictures are halved (568 x 320 and 960 x 540; the large ones as JPEG) so the README stays light.
# Needs a debug build and ImageMagick's convert.
#   tools/docs/screens.sh [BUILD_DIR] [LEVELS...]      (default build/debug, all thirty levels)
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/debug}"
shift || true
levels=("$@")
[ ${#levels[@]} -eq 0 ] && levels=($(seq 1 30))
exe="$build/remote-riddles"
[ -x "$exe" ] || { echo "screens: no $exe (build it first: scripts/build.sh debug)" >&2; exit 1; }
command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick ||
  { echo "screens: needs ImageMagick (sudo apt-get install imagemagick)" >&2; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shoot_level() {  # LEVEL LANG SIZE
  local n="$1" lang="$2" size="$3" d="$work/$1-$2-$3"
  mkdir -p "$d/data/config" "$d/shots"
  echo '{"maxLevel":29,"unlockLevel":30,"unlock1":true,"unlock2":true}' > "$d/data/config/Set.json"
  # Opened from the grid as a player opens it; 1.5 s later the banner is up and the riddle still shows.
  # Level 1's guide comes first on a fresh game: closed, as a player would.
  local guide=""
  [ "$n" = 1 ] && guide='tap btnClose\nframes 2\n'
  printf "frames 2\\ntap startBtn\\nframes 1\\ntap %s\\nframes 1\\ntap %s\\nframes 2\\nexpect level %s\\n${guide}wait 1.5\\nscreenshot level.png\\n" \
    "$n" "$n" "$n" > "$d/script.txt"
  "$exe" --headless --lang "$lang" --screen "$size" --data-dir "$d/data" --script "$d/script.txt" \
    --screenshot-dir "$d/shots" >/dev/null
  if [ "$size" = 1136x640 ]; then
    convert "$d/shots/level.png" -resize 50% "docs/levels/lv${n}_${lang}.png"
    # The README's own picture of a level, at full size.
    if [ "$n" = 5 ] && [ "$lang" = en ]; then cp "$d/shots/level.png" docs/level5.png; fi
  else
    convert "$d/shots/level.png" -resize 50% -quality 85 "docs/levels-1080/lv${n}_${lang}.jpg"
  fi
}

mkdir -p docs/levels docs/levels-1080
pids=()
for n in "${levels[@]}"; do
  for lang in en ch jp; do
    for size in 1136x640 1920x1080; do
      shoot_level "$n" "$lang" "$size" &
      pids+=($!)
      if [ ${#pids[@]} -ge "$(nproc)" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
    done
  done
done
for p in "${pids[@]}"; do wait "$p"; done
echo "screens: docs/levels/ for levels ${levels[*]}"

for lang in en ch jp; do
  d="$work/popups-$lang"
  mkdir -p "$d/data/config" "$d/shots" "docs/screens/$lang"
  echo '{"maxLevel":29,"unlockLevel":5,"unlock1":false,"unlock2":false}' > "$d/data/config/Set.json"
  "$exe" --headless --lang "$lang" --data-dir "$d/data" --script tools/docs/popups.txt --screenshot-dir "$d/shots" >/dev/null
  for shot in "$d"/shots/*.png; do convert "$shot" -resize 50% "docs/screens/$lang/$(basename "$shot")"; done
  if [ "$lang" = en ]; then cp "$d/shots/title.png" docs/title.png; fi
  for n in 1 2 3 4 5; do
    [ -f "docs/levels/lv${n}_${lang}.png" ] && cp "docs/levels/lv${n}_${lang}.png" "docs/screens/$lang/lv${n}.png"
  done
done
for lang in en ch jp; do
  d="$work/popups-1080-$lang"
  mkdir -p "$d/data/config" "$d/shots" "docs/screens-1080/$lang"
  echo '{"maxLevel":29,"unlockLevel":5,"unlock1":false,"unlock2":false}' > "$d/data/config/Set.json"
  "$exe" --headless --lang "$lang" --screen 1920x1080 --data-dir "$d/data" --script tools/docs/popups.txt \
    --screenshot-dir "$d/shots" >/dev/null
  for shot in "$d"/shots/*.png; do
    convert "$shot" -resize 50% -quality 85 "docs/screens-1080/$lang/$(basename "${shot%.png}").jpg"
  done
done
echo "screens: docs/screens/, docs/screens-1080/"
