#!/usr/bin/env bash
# Builds the web build into build-web/site (index.html, what it loads, and what installs it as an
# app that plays offline) with Debian's
# emscripten, over the libraries tools/build-web-deps.sh keeps in its cache, with the pictures
# the native build prepares and the sounds packed small (tools/build-web-sounds.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${FARM_JOBS:-$(nproc 2>/dev/null || echo 2)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # emcc needs acorn
prefix=$(tools/build-web-deps.sh)
# The pictures, rasterised ahead by the native build (the one ./play uses), go into the page.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF >/dev/null
cmake --build build -j"$jobs" --target farm_pictures
mkdir -p build-web
# The assets as the page packs them: the sounds as Ogg Vorbis under their own names, the rest as
# they are (times kept, so an unchanged file does not relink the page).
staged=build-web/assets
mkdir -p "$staged"
find "$staged" -mindepth 1 -maxdepth 1 ! -name sounds -exec rm -rf {} +
for entry in assets/*; do
  [ "$(basename "$entry")" = sounds ] || cp -pR "$entry" "$staged/"
done
tools/build-web-sounds.sh assets/sounds "$staged/sounds"

# The prepared pictures in two packs: what the first scene (kFirst in shell/scene_catalogue.h)
# shows comes with the page; the rest, most of the bytes, is fetched once its first frame is
# painted. A scene shown before the rest has come rasterises its pictures from the SVGs.
first=build-web/pictures-first
later=build-web/pictures-later
rm -rf "$first" "$later"
mkdir -p "$first" "$later"
scene=data/scenes/MAINSCENE.json
sources=("$scene")
for prefab in $(grep -o '"prefab" *: *"[^"]*"' "$scene" | sed 's/.*"\([^"]*\)"$/\1/' | sort -u); do
  sources+=("data/prefabs/$prefab.json")
done
grep -ho '"[^"]*\.\(svg\|png\)"' "${sources[@]}" | tr -d '"' | sort -u >build-web/first-pictures.txt
cp -p build/pictures/index.txt "$first/"
while read -r size picture; do
  pack=$later
  grep -qxF "$picture" build-web/first-pictures.txt && pack=$first
  mkdir -p "$pack/$(dirname "$picture")"
  # Linked, not copied: an unchanged picture keeps its time and relinks nothing.
  ln -f "build/pictures/$picture.$size.fpx" "$pack/$picture.$size.fpx" 2>/dev/null ||
    cp -p "build/pictures/$picture.$size.fpx" "$pack/$picture.$size.fpx"
done <build/pictures/index.txt
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF \
  -DFARM_WEB_PREFIX="$prefix" -DFARM_WEB_ASSETS="$PWD/$staged" \
  -DFARM_WEB_PICTURES="$PWD/$first" -DFARM_WEB_LATER_PICTURES="$PWD/$later" \
  >build-web/configure.log 2>&1 || { cat build-web/configure.log >&2; exit 1; }

cmake --build build-web -j"$jobs" --target farmplay
# The icons, the manifest and the service worker over what was built (web/make_site.mjs).
node web/make_site.mjs build-web/site
