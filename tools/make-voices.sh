#!/usr/bin/env bash
# Remakes the animal voices and water sounds in assets/sounds from recordings in Debian's own game
# data packages (credited in assets/CREDITS.md). The results are committed, so the game never
# needs this script or the network; the other sounds come from tools/make_assets.sh.
#
#   tools/make-voices.sh                  downloads the three packages into a temporary folder
#   VOICES_DEBS=DIR tools/make-voices.sh  keeps the .deb files in DIR and downloads only the missing
#
# Needs apt-get, dpkg-deb, sox (with Ogg Vorbis) and python3, and about 5 GB of temporary space:
# 0 A.D.'s public.zip alone unpacks to 3.2 GB. The versions are the ones the credits name; a
# sound's licence is checked again in each package's own credit text (tools/make-voices.py).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
packages=(openttd-opensfx=1.0.3-2 openclonk-data=8.1-3 0ad-data=0.0.26-1)
# Only what the voices are cut from is unpacked.
members=(./usr/share/games/openttd/baseset/opensfx/opensfx.cat
         ./usr/share/games/openclonk/Sound.ocg
         ./usr/share/games/0ad/mods/public/public.zip)

for tool in apt-get dpkg-deb sox python3; do
  command -v "$tool" >/dev/null || { echo "make-voices: $tool is missing" >&2; exit 1; }
done

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
debs="${VOICES_DEBS:-$tmp/debs}"
mkdir -p "$debs" "$tmp/unpacked"

for i in "${!packages[@]}"; do
  name="${packages[$i]%%=*}" version="${packages[$i]#*=}"
  deb="$debs/${name}_${version}_all.deb"
  if [ ! -f "$deb" ]; then
    (cd "$debs" && apt-get download "${packages[$i]}")
  fi
  [ -f "$deb" ] || { echo "make-voices: apt-get gave no $deb" >&2; exit 1; }
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$tmp/unpacked" "${members[$i]}"
done

python3 "$root/tools/make-voices.py" "$tmp/unpacked" "$root/assets/sounds"
echo "make-voices: voices written to $root/assets/sounds"
