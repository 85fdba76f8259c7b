#!/bin/sh
# Remakes the pictures of the language list, the privacy text and the settings frame in six scripts in
# docs/screens/ from a built game: tests/e2e/service_language/make_screens.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build}
game=$build/app/lavimo
out=$root/docs/screens
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# run NAME SIZE FRAMES SHOT_FRAME TOUCHES [GAME OPTIONS...]: one headless run, its SHOT_FRAME as docs/screens/NAME.png
run() {
  name=$1 size=$2 frames=$3 shot=$4 touches=$5
  shift 5
  rm -rf "$work/shots" "$work/data"
  XDG_DATA_HOME=$work/data "$game" --headless --frames "$frames" --fixed-dt 0.0166667 --size "$size" \
    --touches "$touches" --screenshot "$work/shots" --screenshot-at "$shot" "$@" > "$work/log.txt" 2>&1
  cp "$work/shots/frame-$(printf %06d "$shot").png" "$out/$name.png"
  echo "$out/$name.png"
}

# The language list and the privacy text, on their own scene, landscape and portrait.
printf 'units viewport\n60 tap 0 0.0422 0.925\n120 tap 0 0.5 0.575\n' > "$work/landscape.touches"
printf 'units viewport\n60 tap 0 0.1067 0.93\n120 tap 0 0.5 0.4525\n' > "$work/portrait.touches"
run service-language-list-landscape 1280x720 50 45 "$work/landscape.touches" --scene ServiceLanguage
run service-language-list-portrait 720x1280 50 45 "$work/portrait.touches" --scene ServiceLanguage
run service-privacy-landscape 1280x720 210 200 "$work/landscape.touches" --scene ServiceLanguage
run service-privacy-portrait 720x1280 210 200 "$work/portrait.touches" --scene ServiceLanguage

# The settings frame after choosing a language in the list (from the menu's gear, through the gate), landscape:
# language identifier, then the card's place in the five-column list.
for entry in arabic:0.3045:0.8133 hebrew:0.5:0.5333 thai:0.3045:0.16 hindi:0.5:0.0667 chinese:0.3045:0.72 \
             russian:0.1045:0.2533; do
  name=${entry%%:*} rest=${entry#*:}
  x=${rest%%:*} y=${rest#*:}
  printf 'units viewport\n160 tap 0 0.94 0.89\n420 tap 0 0.668 0.29\n640 tap 0 0.655 0.62\n720 tap 0 %s %s\n780 tap 0 0.0422 0.925\n' \
    "$x" "$y" > "$work/$name.touches"
  run "service-settings-$name" 1280x720 870 860 "$work/$name.touches"
done
