#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image, SDL2_mixer, FreeType and SDL2_ttf,
# Box2D) with Debian's emscripten, from Debian's own source packages, into a cache outside git.
# Debian's emscripten cannot fetch its ports, so nothing here comes from anywhere but apt.
#
#   tools/build-web-deps.sh          prints the cache's prefix (building it first if needed)
#
# FARM_WEB_CACHE moves the cache (default ~/.cache/farmplay-web); FARM_JOBS sets build jobs.
# The prefix's name carries a hash of this script and of emcc's version, so a change to either
# builds a fresh one beside the old.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${FARM_JOBS:-$(nproc 2>/dev/null || echo 2)}
cache=${FARM_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/farmplay-web}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc needs acorn

modules="$here/../web/freetype_modules.h"
key=$( { cat "$0" "$modules"; emcc --version | head -1; } | sha256sum | cut -c1-12)
prefix="$cache/prefix-$key"
mkdir -p "$cache"
# One build at a time: two checkouts testing at once share the cache.
exec 9>"$cache/lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The source packages by Debian's source name, the order they build in.
sources=(libsdl2 libsdl2-image libsdl2-mixer freetype libsdl2-ttf box2d)

log() { echo "build-web-deps: $*" >&2; }
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
started=$(date +%s)

# A private apt configuration with the system's Debian entries as deb-src, so the machine's own
# apt setup stays as it is. apt checks the signed indexes and every file's hash as usual.
private_apt() {
  local etc="$work/apt/etc"
  mkdir -p "$etc" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
  : >"$etc/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # deb822 stanzas: keep those of Debian's suites, as deb-src.
    awk -v codename="$(. /etc/os-release && echo "$VERSION_CODENAME")" '
      BEGIN { RS = ""; ORS = "\n\n" }
      $0 ~ ("Suites:[^\n]*" codename) && $0 ~ /Types:[^\n]*deb/ {
        sub(/Types:[^\n]*/, "Types: deb-src"); print
      }' "$f" >>"$etc/debian.sources"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >>"$etc/sources.list"
  fi
  APT=(apt-get -q -o "Dir::Etc::SourceList=$etc/sources.list" -o "Dir::Etc::SourceParts=$etc"
       -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o Debug::NoLocking=1
       -o APT::Sandbox::User=root)
  "${APT[@]}" update >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; exit 1; }
}

fetch_sources() {
  mkdir -p "$work/src"
  log "fetching the sources of ${sources[*]}"
  (cd "$work/src" && "${APT[@]}" source "${sources[@]}" >>"$work/apt.log" 2>&1) ||
    { tail -30 "$work/apt.log" >&2; exit 1; }
}

# The unpacked folder of a source package.
src_dir() { find "$work/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

cmake_build() {
  local name=$1
  shift
  local dir
  dir=$(src_dir "$name")
  [ -n "$dir" ] || { log "no source folder for $name"; exit 1; }
  log "building $name ($(basename "$dir"))"
  local t0
  t0=$(date +%s)
  emcmake cmake -S "$dir" -B "$work/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.configure.log" 2>&1 ||
    { tail -30 "$work/$name.configure.log" >&2; exit 1; }
  cmake --build "$work/build/$name" -j"$jobs" >"$work/$name.build.log" 2>&1 ||
    { tail -30 "$work/$name.build.log" >&2; exit 1; }
  cmake --install "$work/build/$name" >"$work/$name.install.log" 2>&1 ||
    { tail -30 "$work/$name.install.log" >&2; exit 1; }
  log "$name took $(($(date +%s) - t0)) s"
}

private_apt
fetch_sources

cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
sdl="-DSDL2_DIR=$prefix/lib/cmake/SDL2"
cmake_build libsdl2-image "$sdl" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
# The page plays Ogg Vorbis and WAV only (tools/build-web-sounds.sh): no FLAC or MP3 decoders.
cmake_build libsdl2-mixer "$sdl" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF
# FreeType with only the modules of a TrueType font (web/freetype_modules.h).
cp "$modules" "$(src_dir freetype)/include/freetype/config/ftmodule.h"
cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build libsdl2-ttf "$sdl" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
cmake_build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# The sources and build trees are not needed again; the prefix is.
rm -rf "$work"
touch "$prefix/.complete"
log "all built in $(($(date +%s) - started)) s into $prefix"
echo "$prefix"
