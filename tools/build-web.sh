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
# The first scene (kFirst in shell/scene_catalogue.h) comes before the game starts, alone (its
# pictures at the sizes of the page's screen); the rest, most of the bytes, is fetched once its
# first frame is painted (pictures.data). A scene shown before the rest has come rasterises its
# pictures from the SVGs.
scene=MAINSCENE
# Linked, not copied: an unchanged file keeps its time and relinks nothing.
place() { mkdir -p "$(dirname "$2")" && { ln -f "$1" "$2" 2>/dev/null || cp -p "$1" "$2"; }; }

# The prepared pictures in packs: the sizes the first scene draws (scenes.txt, which the
# preparation writes, names the window each is drawn in) with the page where it draws them in more
# than one window, in a pack of the window's own where in one only (the page fetches its screen's
# before the game starts, the others once the first frame is up), every other picture and size later.
awk -F'\t' -v scene="$scene" '$1 == scene { print $4 "\t" $2 " " $3 }' build/pictures/scenes.txt |
  sort -u >build-web/first-sizes.txt
rm -rf build-web/pictures-*
mkdir -p build-web/pictures-first build-web/pictures-later
cp -p build/pictures/index.txt build-web/pictures-first/
window_packs=()
for window in $(cut -f1 build-web/first-sizes.txt | sort -u); do
  mkdir -p "build-web/pictures-window-$window"
  window_packs+=("$window=$PWD/build-web/pictures-window-$window")
done
awk -F'\t' 'NR == FNR { count[$2]++; window[$2] = $1; next }
             { print (count[$0] > 1 ? "first" : count[$0] == 1 ? "window-" window[$0] : "later") " " $0 }' \
  build-web/first-sizes.txt build/pictures/index.txt |
while read -r pack size picture; do
  place "build/pictures/$picture.$size.fpx" "build-web/pictures-$pack/$picture.$size.fpx"
done

# The assets as the page packs them, the sounds as Ogg Vorbis under their own names. What the first
# scene shows and plays comes with the page (its pictures' sources, the placeholder, its sounds and
# the tap): each file packed costs the page's start some 50 us to unpack. The other scenes' come in
# a package of their own right after the first frame (a scene asked for before it is in waits for
# it); the font (the advert card's, shown only after a while of play) with the later pictures.
first_assets=build-web/first-assets.txt
{
  awk -F'\t' -v scene="$scene" '$1 == scene { print $3 }' build/pictures/scenes.txt
  echo images/placeholder.svg
  echo sounds/tap.wav
  for data in "data/scenes/$scene.json" $(grep -o '"prefab": *"[^"]*"' "data/scenes/$scene.json" |
                                          sed 's/.*"\([^"]*\)"$/data\/prefabs\/\1.json/'); do
    grep -o '"sounds/[^"]*"' "$data" | tr -d '"'
  done
} | sort -u >"$first_assets"
staged=build-web/assets
scene_assets=build-web/assets-scenes
later_assets=build-web/assets-later
sounds=build-web/sounds
tools/build-web-sounds.sh assets/sounds "$sounds"
rm -rf "$staged" "$scene_assets" "$later_assets"
mkdir -p "$staged" "$scene_assets" "$later_assets"
while IFS= read -r file; do
  case $file in
    assets/sounds/*) relative=sounds/${file##*/} file=$sounds/${file##*/} ;;
    *) relative=${file#assets/} ;;
  esac
  pack=$scene_assets
  case $relative in fonts/*) pack=$later_assets ;; esac
  grep -qxF "$relative" "$first_assets" && pack=$staged
  place "$file" "$pack/$relative"
done < <(find assets -type f)

closure=$(tools/web-minifier.sh)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DFARM_TESTS=OFF \
  -DFARM_WEB_PREFIX="$prefix" -DFARM_WEB_CLOSURE="$closure" -DFARM_WEB_ASSETS="$PWD/$staged" \
  -DFARM_WEB_PICTURES="$PWD/build-web/pictures-first" -DFARM_WEB_LATER_PICTURES="$PWD/build-web/pictures-later" \
  -DFARM_WEB_WINDOW_PICTURES="$(IFS=';'; echo "${window_packs[*]}")" \
  -DFARM_WEB_SCENE_ASSETS="$PWD/$scene_assets" -DFARM_WEB_LATER_ASSETS="$PWD/$later_assets" \
  >build-web/configure.log 2>&1 || { cat build-web/configure.log >&2; exit 1; }

cmake --build build-web -j"$jobs" --target farmplay
# The icons, the manifest and the service worker over what was built (web/make_site.mjs).
node web/make_site.mjs build-web/site
