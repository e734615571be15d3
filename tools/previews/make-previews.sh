#!/usr/bin/env bash
# Draws the level grid's preview pictures from the levels' own scenes: assets/Sprites/Level/N.png,
# 300 × 300, a card with the scene (without the HUD) and the level's number, one picture for every
# language (pictures have no language copies; at this size the scene's words do not read anyway).
# Run it after a level's scene changes.
#
#   tools/previews/make-previews.sh [BUILD_DIR] [LEVEL…]     (default: build/debug, levels 1-30)
#
# Needs the game built in BUILD_DIR and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/debug}"
shift || true
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=($(seq 1 30))
exe="$build/remote-riddles"
convert=$(command -v /usr/bin/convert || command -v convert)
font=$(fc-match -f '%{file}' "Noto Sans CJK SC:bold")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
card="tools/previews/card.png"

for n in "${levels[@]}"; do
  for lang in ch; do
    out="$work/$n-$lang"
    mkdir -p "$out/data/config"
    secrets=false
    [ "$n" = 30 ] && secrets=true
    echo "{\"maxLevel\":29,\"unlockLevel\":$n,\"unlock1\":$secrets,\"unlock2\":$secrets}" > "$out/data/config/Set.json"
    {
      printf 'frames 2\ntap startBtn\nframes 1\n'
      # A game with only level 1 open is a first start: the introduction, then level 1's guide.
      [ "$n" = 1 ] && printf 'tap btnClose\nframes 1\n'
      printf 'tap %s\nframes 1\ntap %s\nframes 3\nexpect level %s\n' "$n" "$n" "$n"
      [ "$n" = 1 ] && printf 'hide GuideNode\n'
      printf 'hide MenuFrame\nframes 1\nscreenshot scene.png\n'
    } > "$out/script.txt"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work" \
      "$exe" --headless --ads fail --lang "$lang" --data-dir "$out/data" --screenshot-dir "$out" \
      --script "$out/script.txt" > "$out/log.txt" 2>&1 || { cat "$out/log.txt"; exit 1; }
    name="$n"
    # The scene, framed, on the card; the number below it, white with a brown rim.
    "$convert" "$out/scene.png" -resize 278x157! -bordercolor '#7a4a1a' -border 3 "$out/thumb.png"
    "$convert" "$card" "$out/thumb.png" -geometry +8+26 -composite \
      -font "$font" -pointsize 86 -gravity north \
      -stroke '#a05a10' -strokewidth 8 -fill '#a05a10' -annotate +0+184 "$n" \
      -stroke none -fill white -annotate +0+184 "$n" \
      "assets/Sprites/Level/$name.png"
    echo "assets/Sprites/Level/$name.png"
  done
done
