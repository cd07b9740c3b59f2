#!/usr/bin/env bash
# Installs the Debian packages the game builds and tests with, when any is missing.
#   --web       also what the web build needs: emscripten, dpkg-dev to unpack Debian's sources,
#               rsvg-convert (librsvg2-bin) to draw the app's icons, and npm for its minifier
#   --browser   also Chromium and Node's npm, for the browser tests
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth sox
  clang libclang-rt-14-dev clang-format-14 clang-tidy-14
)
for option in "$@"; do
  case "$option" in
    --web)
      packages+=(emscripten dpkg-dev xz-utils librsvg2-bin)
      command -v npm >/dev/null || packages+=(npm)
      ;;
    --browser)
      packages+=(chromium)
      # A Node from elsewhere may bring its own npm; Debian's is for Debian's Node.
      command -v npm >/dev/null || packages+=(npm)
      ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
