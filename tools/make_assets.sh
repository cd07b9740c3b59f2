#!/usr/bin/env bash
# Regenerates the game's sounds with sox and refreshes the Twemoji copies.
# The results are committed under assets/, so the game itself never needs this script
# or the network; rerunning it gives the same files.
#
#   tools/make_assets.sh            sounds, plus Twemoji if @twemoji/svg is installed
#   TWEMOJI_DIR=/path/to/svg tools/make_assets.sh
#
# Twemoji is looked up in $TWEMOJI_DIR, then node_modules/@twemoji/svg beside the repo
# and in /tmp/tw (cd /tmp/tw && npm install @twemoji/svg).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
snd="$root/assets/sounds"
emoji="$root/assets/images/twemoji"
mkdir -p "$snd" "$emoji"

command -v sox >/dev/null || { echo "make_assets: sox is missing (apt-get install -y sox)" >&2; exit 1; }

# ---------------------------------------------------------------- Twemoji
# readable name : code point file (without .svg)
twemoji_table="
cow:1f404 cow_face:1f42e horse:1f40e horse_face:1f434 sheep:1f411 ram:1f40f
chicken:1f414 hen:1f414 rooster:1f413 chick:1f424 chick_front:1f425 hatching_chick:1f423
egg:1f95a nest_with_eggs:1faba nest_empty:1fab9 pig:1f437 dog:1f436 cat:1f431
fish:1f41f tropical_fish:1f420 blowfish:1f421 fishing_pole:1f3a3 hook:1fa9d water_wave:1f30a
bucket:1faa3 soap:1f9fc sponge:1f9fd shower:1f6bf droplet:1f4a7 bubbles:1fae7 cyclone:1f300
scissors:2702 razor:1fa92 milk:1f95b herb:1f33f sheaf:1f33e seedling:1f331 wood:1fab5
tree:1f333 evergreen:1f332 leaf:1f343 fallen_leaf:1f342 maple_leaf:1f341 mushroom:1f344
sunflower:1f33b tulip:1f337 blossom:1f33c cherry_blossom:1f338 hibiscus:1f33a rose:1f339
apple:1f34e carrot:1f955 corn:1f33d butterfly:1f98b bee:1f41d rainbow:1f308
black_bird:1f426-200d-2b1b bird:1f426 house:1f3e0 house_garden:1f3e1 hut:1f6d6 tractor:1f69c
sailboat:26f5 rowboat:1f6a3 canoe:1f6f6
boy:1f466 girl:1f467 child:1f9d2 baby:1f476 man:1f468 woman:1f469 person:1f9d1
farmer:1f9d1-200d-1f33e farmer_man:1f468-200d-1f33e farmer_woman:1f469-200d-1f33e
old_man:1f474 old_woman:1f475
piano:1f3b9 note:1f3b5 notes:1f3b6 speaker_on:1f50a speaker_off:1f507 reload:1f504
gear:2699 cross:274c cross_heavy:2716 check:2705 play:25b6 back:1f519 home:1f3e0
star:2b50 star_glow:1f31f video_game:1f3ae trophy:1f3c6 party:1f389 balloon:1f388
heart:2764 heart_green:1f49a point_up:1f446 point_right:1f449
sun:2600 sun_cloud:26c5 cloud:2601 sparkles:2728
"

find_twemoji() {
  local d
  for d in "${TWEMOJI_DIR:-}" "$root/node_modules/@twemoji/svg" "$root/../node_modules/@twemoji/svg" \
           /tmp/tw/node_modules/@twemoji/svg; do
    if [ -n "$d" ] && [ -f "$d/1f404.svg" ]; then echo "$d"; return 0; fi
  done
  return 1
}

if tw="$(find_twemoji)"; then
  for pair in $twemoji_table; do
    cp "$tw/${pair#*:}.svg" "$emoji/${pair%%:*}.svg"
  done
  echo "make_assets: Twemoji copied from $tw"
else
  echo "make_assets: @twemoji/svg not found, keeping the committed copies"
fi

# ---------------------------------------------------------------- sounds
# All sounds: 44.1 kHz, 16 bit, mono WAV, quiet enough to layer without clipping.
fmt=(-r 44100 -b 16 -c 1)
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# gen OUT SOX-ARGS... : render from nothing (-n) with fixed dither so reruns are identical.
gen() { local out="$1"; shift; sox -R -n "${fmt[@]}" "$out" "$@"; }
# cat_wavs OUT IN... : join pieces end to end.
cat_wavs() { local out="$1"; shift; sox -R "$@" "${fmt[@]}" "$out"; }
# mix_wavs OUT IN... : lay pieces over each other.
mix_wavs() { local out="$1"; shift; sox -R -m "$@" "${fmt[@]}" "$out"; }
# normal IN OUT DB : normalise to a peak of DB dBFS.
normal() { sox -R "$1" "${fmt[@]}" "$2" gain -n "$3"; }

# short UI sounds
gen "$snd/tap.wav"     synth 0.07 sine 1400 sine 2100 fade q 0.002 0.07 0.06 gain -n -8
gen "$snd/pop.wav"     synth 0.12 sine 300-1300 fade q 0.003 0.12 0.08 gain -n -6
gen "$snd/clip.wav"    synth 0.06 sine 160-60 fade q 0.002 0.06 0.05 gain -n -8
gen "$snd/bucket_clink.wav" synth 0.6 sine 1760 sine 2640 sine 3950 fade q 0.001 0.6 0.58 gain -n -9

# chime: a quick rising triad with a soft echo
for n in 0 4 7 12; do
  gen "$tmp/ch$n.wav" synth 0.12 sine "%$((n + 15))" fade q 0.002 0.12 0.1
done
cat_wavs "$tmp/chime_dry.wav" "$tmp/ch0.wav" "$tmp/ch4.wav" "$tmp/ch7.wav" "$tmp/ch12.wav"
sox -R "$tmp/chime_dry.wav" "${fmt[@]}" "$snd/sparkle.wav" pad 0 0.5 echo 0.8 0.7 90 0.4 180 0.25 \
  fade q 0 1.0 0.4 gain -n -8

# water
gen "$snd/splash.wav"  synth 0.7 pinknoise lowpass 2500 highpass 200 fade q 0.005 0.7 0.6 gain -n -6
gen "$snd/shower.wav"  synth 2.0 pinknoise highpass 900 lowpass 7000 tremolo 7 8 fade q 0.01 2.0 0.01 gain -n -12
gen "$snd/soap_squish.wav" synth 0.4 brownnoise bandpass 900 400 tremolo 18 80 fade q 0.03 0.4 0.15 gain -n -7
# climbing into the boat: a wooden knock, then the water taking the weight
gen "$tmp/knock.wav" synth 0.12 sine 420-140 fade q 0.002 0.12 0.1 gain -4
gen "$tmp/lap.wav" synth 0.45 pinknoise lowpass 1200 highpass 150 tremolo 6 40 fade q 0.04 0.45 0.3 gain -10
sox -R "$tmp/lap.wav" "${fmt[@]}" "$tmp/lap_late.wav" pad 0.06 0
mix_wavs "$tmp/board.wav" "$tmp/knock.wav" "$tmp/lap_late.wav"
normal "$tmp/board.wav" "$snd/boat_board.wav" -7

# a prop landing on the lawn: a soft low bump
gen "$tmp/bump.wav" synth 0.16 sine 110-45 fade q 0.002 0.16 0.13 gain -3
gen "$tmp/grassy.wav" synth 0.1 brownnoise lowpass 700 fade q 0.002 0.1 0.08 gain -12
mix_wavs "$tmp/thud.wav" "$tmp/bump.wav" "$tmp/grassy.wav"
normal "$tmp/thud.wav" "$snd/thud.wav" -8

# fishing: the cast (a swish, the plop of the hook, the reel winding in), a catch, the dip in the bucket
gen "$tmp/swish.wav" synth 0.3 pinknoise bandpass 2400 1800 bend 0.01,-1200,0.26 fade q 0.03 0.3 0.2 gain -n -10
gen "$tmp/plop.wav" synth 0.14 sine 620-160 fade q 0.003 0.14 0.1 gain -n -8
gen "$tmp/wait.wav" synth 0.3 sine 0 gain -120
gen "$tmp/long_wait.wav" synth 1.75 sine 0 gain -120
gen "$tmp/reel.wav" synth 1.1 square 18 gain -8 lowpass 3000 highpass 900 gain -n -22
cat_wavs "$tmp/cast.wav" "$tmp/swish.wav" "$tmp/wait.wav" "$tmp/plop.wav" "$tmp/long_wait.wav" "$tmp/reel.wav"
normal "$tmp/cast.wav" "$snd/cast.wav" -8
gen "$tmp/bloop.wav" synth 0.16 sine 280-980 fade q 0.004 0.16 0.06
gen "$tmp/ting1.wav" synth 0.12 sine %19 fade q 0.002 0.12 0.1
gen "$tmp/ting2.wav" synth 0.26 sine %24 fade q 0.002 0.26 0.22
cat_wavs "$tmp/catch.wav" "$tmp/bloop.wav" "$tmp/ting1.wav" "$tmp/ting2.wav"
normal "$tmp/catch.wav" "$snd/fish_catch.wav" -8
gen "$tmp/dip_plop.wav" synth 0.5 sine 760-180 fade q 0.002 0.5 0.42
gen "$tmp/dip_splash.wav" synth 0.5 pinknoise lowpass 3200 highpass 300 fade q 0.01 0.5 0.4 gain -6
mix_wavs "$tmp/dip.wav" "$tmp/dip_plop.wav" "$tmp/dip_splash.wav"
normal "$tmp/dip.wav" "$snd/bucket_dip.wav" -7

# the sheep yard: the trimmer's buzz, a loop of whole cycles; a sheep's soft step, replayed at every move
gen "$snd/trimmer_buzz.wav" synth 1.0 sawtooth 120 sawtooth 241 gain -12 tremolo 50 35 lowpass 1600 highpass 90 \
  fade q 0.01 1.0 0.01 gain -n -14
gen "$snd/sheep_step.wav" synth 0.09 brownnoise gain -10 lowpass 500 fade q 0.004 0.09 0.07 gain -n -10
# a cut of wool: two quick scissor snips, each a bright click with a little ring of the blades
gen "$tmp/snip_click.wav" synth 0.045 whitenoise gain -6 highpass 3800 lowpass 11000 fade q 0.001 0.045 0.04
gen "$tmp/snip_ring.wav" synth 0.07 sine 3100 sine 4650 fade q 0.001 0.07 0.065 gain -16
mix_wavs "$tmp/snip.wav" "$tmp/snip_click.wav" "$tmp/snip_ring.wav"
gen "$tmp/snip_gap.wav" synth 0.06 sine 0 gain -120
cat_wavs "$tmp/snips.wav" "$tmp/snip.wav" "$tmp/snip_gap.wav" "$tmp/snip.wav"
normal "$tmp/snips.wav" "$snd/wool_snip.wav" -9

# munching: three soft crunches
gen "$tmp/crunch.wav" synth 0.11 brownnoise highpass 400 lowpass 3000 fade q 0.005 0.11 0.09
gen "$tmp/gap.wav" synth 0.09 sine 0 gain -120
cat_wavs "$tmp/munch.wav" "$tmp/crunch.wav" "$tmp/gap.wav" "$tmp/crunch.wav" "$tmp/gap.wav" "$tmp/crunch.wav"
normal "$tmp/munch.wav" "$snd/munch.wav" -8

# animals
gen "$snd/moo.wav"   synth 1.3 sawtooth 150-105 lowpass 700 lowpass 700 tremolo 4 20 fade q 0.15 1.3 0.45 gain -n -6
gen "$snd/neigh.wav" synth 1.1 sawtooth 720 lowpass 2200 gain -8 bend 0,300,0.25 0.25,-700,0.5 \
  tremolo 11 60 fade q 0.04 1.1 0.4 gain -n -8
gen "$snd/baa.wav"   synth 0.9 sawtooth 330 lowpass 1800 tremolo 22 70 gain -8 bend 0.1,80,0.2 0.1,-180,0.4 \
  fade q 0.05 0.9 0.35 gain -n -8
gen "$tmp/cluck1.wav" synth 0.09 square 620 gain -10 lowpass 2200 bend 0,-300,0.07 fade q 0.004 0.09 0.05
cat_wavs "$tmp/cluck.wav" "$tmp/cluck1.wav" "$tmp/gap.wav" "$tmp/cluck1.wav" "$tmp/gap.wav" "$tmp/gap.wav" "$tmp/cluck1.wav"
normal "$tmp/cluck.wav" "$snd/cluck.wav" -9
gen "$tmp/caw1.wav" synth 0.28 sawtooth 560 bandpass 1100 700 overdrive 6 gain -8 bend 0,-400,0.24 fade q 0.02 0.28 0.1
cat_wavs "$tmp/caw.wav" "$tmp/caw1.wav" "$tmp/gap.wav" "$tmp/caw1.wav"
normal "$tmp/caw.wav" "$snd/crow_caw.wav" -9

# egg crack: two tiny clicks and a crumble
gen "$tmp/click.wav" synth 0.025 whitenoise gain -6 highpass 1800 fade q 0.001 0.025 0.02
gen "$tmp/crumble.wav" synth 0.18 whitenoise gain -6 highpass 1200 tremolo 40 90 fade q 0.005 0.18 0.15
gen "$tmp/gap2.wav" synth 0.04 sine 0 gain -120
cat_wavs "$tmp/egg.wav" "$tmp/click.wav" "$tmp/gap2.wav" "$tmp/click.wav" "$tmp/crumble.wav"
normal "$tmp/egg.wav" "$snd/egg_crack.wav" -8

# machines
gen "$snd/fan_whirr.wav"  synth 1.5 brownnoise lowpass 900 tremolo 24 40 fade q 0.01 1.5 0.01 gain -n -12
gen "$snd/well_creak.wav" synth 1.2 sawtooth 95 bandpass 600 300 tremolo 9 90 gain -8 bend 0,200,0.5 0.1,-250,0.5 \
  fade q 0.08 1.2 0.3 gain -n -10

# ambient loops for the farm map: birds over a soft breeze, and a brook
gen "$tmp/breeze.wav" synth 3.0 brownnoise lowpass 500 tremolo 0.4 50 gain -n -26
i=0
for tone in 2600-3900:0.13 3400-2500:0.09 2800-4200:0.11; do
  gen "$tmp/chirp$i.wav" synth "${tone#*:}" sine "${tone%%:*}" fade q 0.005 "${tone#*:}" 0.04
  i=$((i + 1))
done
gen "$tmp/rest.wav" synth 0.5 sine 0 gain -120
gen "$tmp/rest_s.wav" synth 0.07 sine 0 gain -120
cat_wavs "$tmp/birdline.wav" "$tmp/rest.wav" "$tmp/chirp0.wav" "$tmp/rest_s.wav" "$tmp/chirp0.wav" \
  "$tmp/rest.wav" "$tmp/rest.wav" "$tmp/chirp1.wav" "$tmp/rest_s.wav" "$tmp/chirp2.wav" \
  "$tmp/rest_s.wav" "$tmp/chirp1.wav" "$tmp/rest.wav"
sox -R "$tmp/birdline.wav" "${fmt[@]}" "$tmp/birds_long.wav" pad 0 2
sox -R "$tmp/birds_long.wav" "${fmt[@]}" "$tmp/birds_only.wav" trim 0 3.0 gain -n -14
mix_wavs "$tmp/birds.wav" "$tmp/birds_only.wav" "$tmp/breeze.wav"
sox -R "$tmp/birds.wav" "${fmt[@]}" "$snd/birds_ambient.wav" fade q 0.2 3.0 0.3 gain -n -10
gen "$snd/brook_ambient.wav" synth 3.0 pinknoise highpass 300 lowpass 3500 tremolo 3 30 tremolo 0.7 25 \
  fade q 0.3 3.0 0.3 gain -n -14

# seeds rattling in their bag while it is carried, loopable
gen "$snd/seed_shake.wav" synth 0.6 whitenoise highpass 2500 lowpass 8000 tremolo 9 95 fade q 0.01 0.6 0.01 gain -n -16

# toy piano: nine keys up the C major scale from middle C; each note lasts as long as its key's
# light, since the light going off cuts the note (keys 5, 6 and 8 are the short ones)
k=1
for key in -9:0.5 -7:0.5 -5:0.5 -4:0.5 -2:0.3 0:0.3 2:0.5 3:0.3 5:0.5; do
  note="${key%%:*}" len="${key#*:}"
  gen "$tmp/key_pluck.wav" synth "$len" pluck "%$note" fade q 0.002 "$len" "$len"
  gen "$tmp/key_bell.wav" synth "$len" sine "%$((note + 12))" fade q 0.002 "$len" "$len" gain -14
  mix_wavs "$tmp/key.wav" "$tmp/key_pluck.wav" "$tmp/key_bell.wav"
  normal "$tmp/key.wav" "$snd/piano_key$k.wav" -7
  k=$((k + 1))
done

# ---------------------------------------------------------------- music
# A 16 s loop in C major at 120 bpm: a plucked tune over a walking triangle bass.
# Notes are semitones above A4 (sox's %N), 'r' is a rest; each token is NOTE:BEATS.
beat=0.5
melody="3:1 7:1 10:1 7:1  8:1 12:1 10:2  5:1 8:1 12:1 8:1  7:1 10:1 7:2
        3:1 7:1 10:1 15:1 12:1 10:1 8:2  7:1 5:1 2:1 5:1   3:3 r:1"
bass="-21:2 -14:2 -16:2 -9:2 -19:2 -12:2 -14:2 -14:2
      -21:2 -14:2 -16:2 -9:2 -19:2 -14:2 -21:2 -21:2"

# render_line OUT TYPE FADE GAIN TOKENS... : one note file per token, then joined.
render_line() {
  local out="$1" type="$2" gain="$3"; shift 3
  local parts=() k=0 tok note len
  for tok in "$@"; do
    note="${tok%%:*}"
    len="$(awk -v b="${tok#*:}" -v s="$beat" 'BEGIN { printf "%.3f", b * s }')"
    if [ "$note" = r ]; then
      gen "$tmp/$type$k.wav" synth "$len" sine 0 gain -120
    else
      gen "$tmp/$type$k.wav" synth "$len" "$type" "%$note" fade q 0.01 "$len" "$(awk -v l="$len" 'BEGIN { printf "%.3f", l * 0.6 }')" gain "$gain"
    fi
    parts+=("$tmp/$type$k.wav"); k=$((k + 1))
  done
  cat_wavs "$out" "${parts[@]}"
}
# shellcheck disable=SC2086
render_line "$tmp/melody.wav" pluck -4 $melody
# shellcheck disable=SC2086
render_line "$tmp/bass.wav" triangle -10 $bass
# a soft off-beat tick keeps it bouncy
gen "$tmp/tick.wav" synth 0.05 pinknoise highpass 5000 fade q 0.001 0.05 0.04 gain -22
gen "$tmp/tickrest.wav" synth 0.45 sine 0 gain -120
gen "$tmp/half.wav" synth 0.5 sine 0 gain -120
ticks=()
for _ in $(seq 16); do ticks+=("$tmp/half.wav" "$tmp/tick.wav" "$tmp/tickrest.wav"); done
cat_wavs "$tmp/ticks.wav" "${ticks[@]}"
mix_wavs "$tmp/music.wav" "$tmp/melody.wav" "$tmp/bass.wav" "$tmp/ticks.wav"
sox -R "$tmp/music.wav" "${fmt[@]}" "$snd/music.wav" trim 0 16.0 gain -n -6

echo "make_assets: sounds written to $snd"
