#!/usr/bin/env bash
# Copies the game's WAV sounds as Ogg Vorbis, each under its own name, for the web build's
# download: a sixth of the size. SDL_mixer and the engine tell a sound's kind by its content, and
# the engine reads an Ogg's length to the same float as the WAV's (tests/engine/sound_length_test).
#   tools/build-web-sounds.sh FROM_DIR TO_DIR     (only sounds newer than their copy are encoded)
set -euo pipefail
from=${1:?usage: tools/build-web-sounds.sh FROM_DIR TO_DIR}
to=${2:?usage: tools/build-web-sounds.sh FROM_DIR TO_DIR}
command -v sox >/dev/null || { echo "build-web-sounds: sox is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
# Vorbis quality 4 (of 10): about 100 kbit/s at 44.1 kHz mono, nothing a child's ear or a phone's
# speaker tells from the WAV.
quality=4
mkdir -p "$to"
for wav in "$from"/*.wav; do
  [ -e "$wav" ] || continue
  out="$to/$(basename "$wav")"
  [ "$out" -nt "$wav" ] && continue
  # -R: the same bytes every build.
  sox -R "$wav" -t ogg -C "$quality" "$out.part"
  mv "$out.part" "$out"
done
# A sound taken out of the game leaves the copy too.
for out in "$to"/*.wav; do
  [ -e "$out" ] && [ ! -e "$from/$(basename "$out")" ] && rm -f "$out"
done
exit 0
