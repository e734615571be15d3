#!/usr/bin/env bash
# The game in a web browser. Sets up what it needs (Debian's emscripten; SDL2, SDL2_image,
# SDL2_ttf, SDL2_mixer, FreeType, libpng, zlib and nlohmann-json built with it from Debian's
# source packages, once, into build/web-deps), builds the game to build/web/ and runs its browser
# test. Safe to run again: finished steps are skipped.
#
#   scripts/web.sh            set up, build, run the browser test
#   scripts/web.sh build      set up and build only
#   scripts/web.sh test       the browser test only (ctest label "web" of the web test tree)
#   scripts/web.sh serve [PORT]   serve build/web/ on http://localhost:PORT/ (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
what="${1:-all}"
jobs="${RR_JOBS:-$(nproc)}"
deps=$root/build/web-deps
prefix=$deps/prefix
out=$root/build/web

say() { echo "web: $*"; }

if [ "$what" = serve ]; then
  exec /usr/bin/python3 "$root/web/serve.py" "$out" "${2:-8080}"
fi

# --- packages ----------------------------------------------------------------------------------
PACKAGES=(emscripten dpkg-dev python3-fonttools sox chromium librsvg2-bin)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node may come from elsewhere than Debian (its npm then ships inside it).
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=()
  [ "$(id -u)" -eq 0 ] || SUDO=(sudo)
  say "installing ${missing[*]}"
  "${SUDO[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
scripts/setup.sh

# Debian's emscripten runs its JavaScript tools with the node on PATH and Debian's node modules
# (acorn, …); a node from elsewhere does not look there by itself.
if [ -d /usr/share/nodejs ]; then export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"; fi

# Debian's emscripten keeps its cache read-only; it works on a copy.
export EM_CACHE=$deps/em-cache
if [ ! -f "$EM_CACHE/.copied" ]; then
  rm -rf "$EM_CACHE"
  mkdir -p "$deps"
  cp -r /usr/share/emscripten/cache "$EM_CACHE"
  chmod -R u+w "$EM_CACHE"
  touch "$EM_CACHE/.copied"
fi

# --- library sources, from the machine's own Debian mirror --------------------------------------
# A private apt folder whose source list is the system's, with "deb" turned into "deb-src".
fetch_sources() {
  local apt=$deps/apt
  if [ ! -f "$apt/.updated" ]; then
    rm -rf "$apt"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -nE 's/^deb (.*)/deb-src \1/p' /etc/apt/sources.list >"$apt/sources.list"
    else
      : >"$apt/sources.list"
    fi
    apt-get -qq -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
      -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" update
    touch "$apt/.updated"
  fi
  mkdir -p "$deps/src"
  local codename pkg
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  apt_src() {
    (cd "$deps/src" && rm -rf "${1%%/*}"-[0-9]* && apt-get -q -o Dir::Etc::SourceList="$apt/sources.list" \
      -o Dir::Etc::SourceParts="$apt/sources.list.d" -o Dir::State::Lists="$apt/lists" \
      -o Dir::Cache="$apt/cache" -o APT::Sandbox::User=root source "$1")
  }
  for pkg in zlib libpng1.6 freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer nlohmann-json3; do
    [ -f "$deps/src/.$pkg" ] && continue
    say "fetching the Debian source of $pkg"
    # The newest version first; a mirror may lack a security update's sources, and then the
    # release's own version does.
    apt_src "$pkg" >"$deps/src/$pkg.log" 2>&1 || apt_src "$pkg/$codename" >>"$deps/src/$pkg.log" 2>&1 ||
      { cat "$deps/src/$pkg.log"; exit 1; }
    touch "$deps/src/.$pkg"
  done
}

# The extracted folder of a source package ("libsdl2-2.26.5+dfsg").
src_dir() {
  local d
  for d in "$deps/src/$1"-[0-9]*; do
    [ -d "$d" ] && { echo "$d"; return; }
  done
  echo "web: no source folder for $1 in $deps/src" >&2
  exit 1
}

# Every library is built with threads on: the game's plug-in worker and thread pool need them,
# and wasm-ld refuses to link shared memory with objects built without atomics.
export CFLAGS="-O2 -pthread"
export CXXFLAGS="-O2 -pthread"
export LDFLAGS="-pthread"
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  [ -f "$deps/.built-$name" ] && return
  say "building $name"
  rm -rf "$deps/build/$name"
  emcmake cmake -S "$dir" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/build-$name.log" 2>&1 ||
    { tail -30 "$deps/build-$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build-$name.log" 2>&1 &&
    cmake --install "$deps/build/$name" >>"$deps/build-$name.log" 2>&1 ||
    { tail -30 "$deps/build-$name.log"; exit 1; }
  touch "$deps/.built-$name"
}

build_deps() {
  fetch_sources
  # Debian's zlib source drops the files its CMake project lists for Windows; its own configure
  # script builds in the source folder, so on a copy.
  if [ ! -f "$deps/.built-zlib" ]; then
    say "building zlib"
    rm -rf "$deps/build/zlib" && mkdir -p "$deps/build" && cp -r "$(src_dir zlib)" "$deps/build/zlib"
    (cd "$deps/build/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
      emmake make -j "$jobs" libz.a && emmake make install) >"$deps/build-zlib.log" 2>&1 ||
      { tail -30 "$deps/build-zlib.log"; exit 1; }
    touch "$deps/.built-zlib"
  fi
  cmake_lib libpng "$(src_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  cmake_lib freetype "$(src_dir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_lib SDL2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=ON
  cmake_lib SDL2_image "$(src_dir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BACKEND_STB=OFF
  cmake_lib SDL2_ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  cmake_lib SDL2_mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF \
    -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF
  cmake_lib nlohmann_json "$(src_dir nlohmann-json3)" -DJSON_BuildTests=OFF
  # The browser test drives Debian's Chromium; puppeteer-core brings no browser of its own.
  if [ ! -f "$deps/node/node_modules/puppeteer-core/package.json" ]; then
    say "installing puppeteer-core from npm"
    mkdir -p "$deps/node"
    (cd "$deps/node" && npm install --no-audit --no-fund --silent puppeteer-core@24)
  fi
}

if [ "$what" = deps ]; then build_deps; exit 0; fi

# --- assets: the desktop build generates them; the page gets compressed copies ------------------
stage=$root/build/web-stage
stage_assets() {
  local host=$root/build/release
  say "generating the assets (desktop release build, targets rr_assets and rr_plugin_config)"
  [ -f "$host/build.ninja" ] || cmake --preset release >/dev/null
  cmake --build --preset release --target rr_assets rr_plugin_config -j "$jobs" >/dev/null

  say "staging the assets and fonts"
  local assets=$stage/share/remote-riddles
  rm -rf "$stage"
  mkdir -p "$assets"
  # Generated first, so a real file of the source folder replaces a generated one (as installed).
  cp -r "$host/assets/." "$assets/"
  cp -r assets/. "$assets/"
  # The generators' manifests are build inputs, not assets.
  rm -rf "$assets/art" "$assets/audio"
  find "$assets" -name README.md -delete
  # Sound as Ogg Vorbis: a tenth of the WAV size. The game finds "x" as x.wav or x.ogg alike.
  find "$assets" -name '*.wav' -print0 |
    xargs -0 -P "$jobs" -I{} sh -c 'sox -q "$1" -C 4 "${1%.wav}.ogg" && rm "$1"' _ {}
  /usr/bin/python3 web/subset_fonts.py "$stage/fonts" "$assets" game engine
  touch "$stage/stamp"
}

build_game() {
  say "building the game with emscripten"
  emcmake cmake -S "$root" -B "$root/build/web-cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DRR_BUILD_TESTS=OFF -DRR_BUILD_BENCH=OFF -DRR_BUILD_TOOLS=OFF \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$root/build/web-cmake/page" >"$deps/build-game.log" 2>&1 ||
    { tail -30 "$deps/build-game.log"; exit 1; }
  cmake --build "$root/build/web-cmake" -j "$jobs" >>"$deps/build-game.log" 2>&1 ||
    { grep -E "error|FAILED" "$deps/build-game.log" | head -30; exit 1; }
  # Hashed names, the asset packages, icons, manifest, service worker and gzip copies.
  /usr/bin/python3 web/finish_page.py "$root/build/web-cmake/page" "$out" "$stage" "$root"
  say "built $out; serve it with: scripts/web.sh serve (or any static host: see the README)"
}

# The browser test belongs to the desktop test tree (tests/web.cmake), which only needs to be
# configured for it.
run_test() {
  [ -f build/debug/CTestTestfile.cmake ] || cmake --preset debug >/dev/null
  ctest --test-dir build/debug -L web --output-on-failure
}

case "$what" in
  all) build_deps; stage_assets; build_game; run_test ;;
  build) build_deps; stage_assets; build_game ;;
  test) run_test ;;
  *) echo "usage: scripts/web.sh [all|build|test|serve [PORT]|deps]" >&2; exit 2 ;;
esac
