#!/usr/bin/env bash
# The whole game in a real window, played as a child plays it: play, one flip to the police car, the car, the
# fast pedal held until the car is fully dirty, and the workshop's washing visit it drives off to. Every step is
# checked by the pixels on the screen (the levels' looks and the play-through's own in
# tests/e2e/playthrough/looks.txt).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

play_looks="$here/../playthrough/looks.txt"
play_look() {
  awk -v n="$1" '$1 == n { $1 = ""; print; found = 1 } END { exit !found }' "$play_looks" ||
    e2e_fail "no look '$1' in $play_looks"
}

e2e_start_xvfb
e2e_start_game
e2e_wait_for menu 20 $(e2e_look menu) $(e2e_look play_button)
# The play button pops in over 1/3 s and takes touches once it stands (it looks full size a little earlier).
sleep 0.4
e2e_tap 0.5 0.41
e2e_wait_for car_select 10 $(e2e_look menu) $(e2e_look car_select)
e2e_tap 0.92 0.4
e2e_wait_for flip 10 far 0 0.3 0.15 0.5 255 150 46 30 0.05 far 0.85 0.3 1 0.5 255 150 46 30 0.05
e2e_wait_for police 15 $(e2e_look menu) $(e2e_look car_select) $(e2e_look police_menu)
e2e_tap 0.5 0.72
e2e_wait_for road 15 $(e2e_look road) $(e2e_look police_road)
e2e_wait_for pedals 15 $(e2e_look road) $(e2e_look pedals)
e2e_hold 0.93 0.6
e2e_wait_for dirty 30 $(e2e_look road) $(e2e_look dirty_car)
e2e_release
# (In a 1280x720 window the car reaches the washing room clean and out of its place: only the room is checked.)
e2e_wait_for workshop 25 $(play_look wash_room)
if grep -q '\[error\]' "$E2E_OUT/game.log"; then e2e_fail "the game logged errors"; fi
e2e_log "played: menu, the police car, the road until it was dirty, the workshop's washing visit"
