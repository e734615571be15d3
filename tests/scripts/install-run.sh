#!/usr/bin/env bash
# The installed game on its own: installs the build into a fresh prefix, hides the source tree's
# and the build's asset folders (an empty file system mounted over them in a private mount
# namespace, so nothing else that runs meanwhile loses them), and plays the menu walkthrough from
# the installed copy. Then a copy of the executable outside any layout: it must refuse to start
# with a clear line, and start when RR_ASSET_DIR points at the installed assets.
#   install-run.sh BUILD_DIR SOURCE_DIR OUTPUT_DIR
# Exit 77 (skipped) when this machine allows no private mount namespace.
set -uo pipefail
build=$1
src=$2
out=$3

fail() {
  echo "install test: $*"
  for log in "$out"/*.log; do
    [ -f "$log" ] && sed "s|^|  $(basename "$log"): |" "$log"
  done
  exit 1
}

if [ -z "${RR_INSTALL_TEST_HIDDEN:-}" ]; then
  if ! unshare --mount --map-root-user true 2>/dev/null; then
    echo "install test skipped: no private mount namespace here (unshare --mount --map-root-user failed)"
    exit 77
  fi
  rm -rf "$out"
  mkdir -p "$out"
  cmake --install "$build" --prefix "$out/prefix" >"$out/install.log" 2>&1 || fail "cmake --install failed"

  prefix=$out/prefix
  for f in games/remote-riddles share/remote-riddles/Templates share/remote-riddles/Config/Level.json \
           share/remote-riddles/Config/TQADSCfg.bytes share/remote-riddles/Sprites share/remote-riddles/Audio \
           share/applications/remote-riddles.desktop share/icons/hicolor/256x256/apps/remote-riddles.png \
           share/icons/hicolor/16x16/apps/remote-riddles.png share/icons/hicolor/scalable/apps/remote-riddles.svg \
           share/man/man6/remote-riddles.6.gz share/doc/remote-riddles/copyright; do
    [ -e "$prefix/$f" ] || fail "$f was not installed"
  done
  for f in share/remote-riddles/art share/remote-riddles/audio; do
    [ -e "$prefix/$f" ] && fail "$f (generator manifests) was installed"
  done

  export RR_INSTALL_TEST_HIDDEN=1
  exec unshare --mount --map-root-user "$0" "$@"
fi

# Inside the namespace: the build's own asset folders and its root list are gone.
mount -t tmpfs rr-hidden "$src/assets" || fail "could not hide $src/assets"
if [ -d "$build/assets" ]; then mount -t tmpfs rr-hidden "$build/assets" || fail "could not hide $build/assets"; fi
if [ -f "$build/asset-roots.txt" ]; then mount --bind /dev/null "$build/asset-roots.txt" || fail "could not hide the root list"; fi
[ -z "$(ls -A "$src/assets")" ] || fail "the source assets are still visible"

unset RR_ASSET_DIR
prefix=$out/prefix
game=$prefix/games/remote-riddles
mkdir -p "$out/data" "$out/shots"
"$game" --headless --lang en --data-dir "$out/data" --screenshot-dir "$out/shots" \
  --script "$src/tests/scripts/menu-walkthrough.txt" >"$out/walkthrough.log" 2>&1 ||
  fail "the menu walkthrough failed from the installed copy"
for shot in 01_title 04_grid 06_level; do
  [ -f "$out/shots/$shot.png" ] || fail "screenshot $shot.png was not written"
done
[ -f "$out/data/prefs.json" ] || fail "the installed game kept no preferences in its data folder"

# A copy of the executable with no layout around it.
mkdir -p "$out/loose"
cp "$game" "$out/loose/remote-riddles"
printf 'frames 2\nexpect frame MainFrame\n' >"$out/title.txt"
"$out/loose/remote-riddles" --headless --lang en --data-dir "$out/loose-data" --script "$out/title.txt" \
  >"$out/loose.log" 2>&1 && fail "a loose copy of the executable started without assets"
grep -q "no asset folder found (looked for .*); set RR_ASSET_DIR" "$out/loose.log" ||
  fail "a loose copy did not say where it looked for assets"
grep -q "frame on show" "$out/loose.log" && fail "a loose copy ran its script without assets"
RR_ASSET_DIR=$prefix/share/remote-riddles "$out/loose/remote-riddles" --headless --lang en \
  --data-dir "$out/loose-data" --script "$out/title.txt" >"$out/env.log" 2>&1 ||
  fail "a loose copy with RR_ASSET_DIR did not reach the title screen"
RR_ASSET_DIR=$out/nowhere "$game" --headless --lang en --data-dir "$out/loose-data" --script "$out/title.txt" \
  >"$out/env-missing.log" 2>&1 && fail "RR_ASSET_DIR naming no folder was ignored"
grep -q "RR_ASSET_DIR names '$out/nowhere', which is not a folder" "$out/env-missing.log" ||
  fail "RR_ASSET_DIR naming no folder was not reported"
grep -q "frame on show" "$out/env-missing.log" && fail "the game ran its script with RR_ASSET_DIR naming no folder"
echo "install test: the installed copy played the menu walkthrough with the source assets hidden"
