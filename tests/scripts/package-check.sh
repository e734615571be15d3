#!/usr/bin/env bash
# The .deb a distribution would take: made with cpack from the build tree into a fresh folder,
# then read as Debian's tools read it. lintian must report no error (and none of the warnings
# listed below); the package must hold what a player's system looks for.
#   package-check.sh BUILD_DIR OUTPUT_DIR
# Exit 77 (skipped) without dpkg-deb, or without lintian unless RR_REQUIRE_LINTIAN is set.
set -uo pipefail
build=$1
out=$2

fail() {
  echo "package test: $*"
  exit 1
}
command -v dpkg-deb >/dev/null || { echo "package test skipped: no dpkg-deb here"; exit 77; }

rm -rf "$out"
mkdir -p "$out"
(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out/cpack") >"$out/cpack.log" 2>&1 ||
  { tail -20 "$out/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/cpack/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "cpack made no .deb (see $out/cpack.log)"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/contents.txt"
for f in /usr/games/remote-riddles /usr/share/remote-riddles/Config/Level.json \
         /usr/share/applications/remote-riddles.desktop /usr/share/man/man6/remote-riddles.6.gz \
         /usr/share/doc/remote-riddles/copyright /usr/share/doc/remote-riddles/changelog.gz \
         /usr/share/icons/hicolor/scalable/apps/remote-riddles.svg; do
  grep -qx "$f" "$out/contents.txt" || fail "$f is not in the package"
done
for size in 16 32 48 64 128 256 512; do
  grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/remote-riddles.png" "$out/contents.txt" ||
    fail "the ${size}x${size} icon is not in the package"
done
grep -q "^/usr/bin/" "$out/contents.txt" && fail "the package puts something in /usr/bin, not /usr/games"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the section is not games"

mkdir -p "$out/tree"
dpkg-deb -x "$deb" "$out/tree"
file "$out/tree/usr/games/remote-riddles" | grep -q "not stripped" && fail "the packaged executable is not stripped"
for lang in ja zh_CN; do
  for key in Name Comment; do
    grep -q "^$key\[$lang\]=" "$out/tree/usr/share/applications/remote-riddles.desktop" ||
      fail "the desktop entry has no $key[$lang]"
  done
done

if ! command -v lintian >/dev/null; then
  [ -n "${RR_REQUIRE_LINTIAN:-}" ] && fail "lintian is not installed"
  echo "package test skipped the lintian part: no lintian here (apt-get install lintian)"
  exit 77
fi
lintian --no-tag-display-limit "$deb" >"$out/lintian.txt" 2>&1
# Warnings a player or a distribution would care about; the others (no upstream signing key and
# the like) do not apply to a package made from a build tree.
if grep -E "^E: |^W: .*(description|manual-page|copyright|changelog|maintainer|desktop|icon|unstripped|binary-without|dir-or-file-in-opt|file-in-unusual-dir|wrong-section)" \
     "$out/lintian.txt" >"$out/lintian-problems.txt"; then
  cat "$out/lintian-problems.txt"
  fail "lintian reports the problems above"
fi
echo "package test: $(basename "$deb") has what it needs; lintian reports no error"
