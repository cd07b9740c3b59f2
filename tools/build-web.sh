#!/usr/bin/env bash
# Builds the web build into build-web/site (index.html and what it loads) with Debian's
# emscripten, over the libraries tools/build-web-deps.sh keeps in its cache, with the pictures
# the native build prepares.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FARM_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc needs acorn
prefix=$(tools/build-web-deps.sh)
# The pictures, rasterised ahead by the native build (the one ./play uses), go into the page.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF >/dev/null
cmake --build build -j"$jobs" --target farm_pictures
mkdir -p build-web
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF \
  -DFARM_WEB_PREFIX="$prefix" -DFARM_WEB_PICTURES="$PWD/build/pictures" >build-web/configure.log 2>&1 || { cat build-web/configure.log >&2; exit 1; }

cmake --build build-web -j"$jobs" --target farmplay
