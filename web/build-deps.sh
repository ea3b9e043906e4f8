#!/usr/bin/env bash
# Builds the libraries the web build links (zlib, libpng, freetype, the SDL2 family, Box2D) from
# Debian's own sources with emscripten, as static libraries, into a prefix under the cache folder.
# The prefix is named after the versions it was built from, so a new source or toolchain version
# builds anew and an unchanged one is reused. Prints the prefix on its last line.
# A library's configure checks are skipped when web/checks/emscripten-VERSION/ holds their results for
# its source version; a configure that ran them leaves their results in CACHE/checks/ (copy them there).
#
#   web/build-deps.sh CACHE_FOLDER [JOBS]      BUBBLE_WEB_KEEP_WORK=1 keeps the build folders
set -euo pipefail
cache=$1
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
packages=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer box2d)

mkdir -p "$cache/sources"
cd "$cache/sources"
# The sources, once (deb-src entries for the machine's own archive are added by scripts/web-build).
for p in "${packages[@]}"; do
  ls "$p"_*.dsc >/dev/null 2>&1 || apt-get source -q --download-only "$p" >/dev/null
done
emcc_version=$(emcc -dumpversion)
# Configure results recorded from an earlier build with the same emscripten and the same source version
# (web/checks/): SDL2 alone runs some 160 compile-and-link checks, one after another, each a second or more.
checks="$here/checks/emscripten-$emcc_version"
key=$( (echo "emscripten $emcc_version"; ls ./*.dsc; cat "$here/build-deps.sh"; cat "$checks"/*.cmake 2>/dev/null || true) |
  sha256sum | cut -c1-12)
prefix="$cache/prefix-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix" "$cache/work"
mkdir -p "$prefix" "$cache/work"
work="$cache/work"
export NODE_PATH=/usr/share/nodejs  # emcc's own JS tools
# CMake's try-runs go through node; node 20 refuses the flag emcmake passes, and its fetch breaks file loads.
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
        -DCMAKE_FIND_ROOT_PATH="$prefix" "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch"
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)

unpack() {  # the upstream tarball of a source package into $work/NAME
  local name=$1 orig
  orig=$(ls "$cache/sources/$name"_*.orig.tar.* | head -1)
  mkdir -p "$work/$name"
  tar -xf "$orig" -C "$work/$name" --strip-components=1
  echo "$work/$name"
}

cmake_lib() {  # cmake_lib NAME [cmake options...]
  local name=$1 src dsc known started=$SECONDS
  shift
  src=$(unpack "$name")
  dsc=$(basename "$(ls "$cache/sources/$name"_*.dsc | head -1)" .dsc)
  known="$checks/$dsc.cmake"
  local initial=()
  [ -f "$known" ] && initial=(-C "$known")
  emcmake cmake "${initial[@]}" -S "$src" -B "$src/build" "${common[@]}" "$@" >"$src/configure.log" 2>&1 ||
    { tail -40 "$src/configure.log" >&2; echo "$name: configure failed ($src/configure.log)" >&2; exit 1; }
  if [ ! -f "$known" ]; then  # keep what the checks found, for web/checks/
    local recorded="$cache/checks/emscripten-$emcc_version/$dsc.cmake"
    local results='^(HAVE_[A-Za-z0-9_]*|[A-Z0-9_]*_IS_[A-Z0-9_]*|STDC_HEADERS|SIZEOF_[A-Za-z0-9_]*|[A-Z0-9_]*_KEYS|COMPILER_SUPPORTS_[A-Za-z0-9_]*):INTERNAL='
    mkdir -p "$(dirname "$recorded")"
    { grep -E "$results" "$src/build/CMakeCache.txt" || true; } |
      sed -E 's/^([^:]*):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/' >"$recorded"
    [ -s "$recorded" ] || rm "$recorded"
  fi
  cmake --build "$src/build" -j"$jobs" >"$src/build.log" 2>&1 ||
    { tail -40 "$src/build.log" >&2; echo "$name: build failed ($src/build.log)" >&2; exit 1; }
  cmake --install "$src/build" >/dev/null
  echo "== $name ($((SECONDS - started)) s)" >&2
}

zlib_lib() {
  local src started=$SECONDS
  src=$(unpack zlib)
  (cd "$src" && CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" >configure.log 2>&1 &&
    emmake make -j"$jobs" install >build.log 2>&1) ||
    { tail -40 "$src"/*.log >&2; echo "zlib: build failed ($src)" >&2; exit 1; }
  echo "== zlib ($((SECONDS - started)) s)" >&2
}

zlib=(-DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")
sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
# Three chains at once (a configure runs on one core): zlib, libpng, freetype; SDL2; Box2D. The SDL2
# add-ons need SDL2 and the first chain, and build at once too.
wait_all() {  # waits for every pid given; fails if any failed
  local failed=0 pid
  for pid in "$@"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || { echo "building the web libraries failed" >&2; exit 1; }
}
(
  zlib_lib
  cmake_lib libpng1.6 "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DM_LIBRARY=
  cmake_lib freetype "${zlib[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
) & chain1=$!
cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF & chain2=$!
cmake_lib box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF & chain3=$!
wait_all $chain1 $chain2 $chain3
cmake_lib libsdl2-ttf "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" "${zlib[@]}" &
ttf=$!
cmake_lib libsdl2-image "${sdl[@]}" "${zlib[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a" &
image=$!
cmake_lib libsdl2-mixer "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF &
mixer=$!
wait_all $ttf $image $mixer
[ -n "${BUBBLE_WEB_KEEP_WORK:-}" ] || rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
