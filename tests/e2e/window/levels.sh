#!/usr/bin/env bash
# The menu and the road in a real window, played as a child plays them: every tap lands and presses in one go
# with no pointer motion before it (e2e_tap), the first one the moment the play button has settled; three flips
# through the cars (right, right, left: fire engine -> police car -> taxi -> police car), a touch on the police car, the fast
# pedal held down until the car is fully dirty, and the workshop it drives off to. Every step is checked by
# the pixels on the screen.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

arrows_gone="far 0 0.3 0.15 0.5 255 150 46 30 0.05 far 0.85 0.3 1 0.5 255 150 46 30 0.05"
# Flips the carousel with the arrow at x and waits until the next car stands between the arrows.
flip() {
  e2e_tap "$1" 0.4
  e2e_wait_for "flip_$2" 10 $arrows_gone
  e2e_wait_for "car_$2" 15 $(e2e_look menu) $(e2e_look car_select) "${@:3}"
}

e2e_start_xvfb
e2e_start_game
e2e_wait_for menu 20 $(e2e_look menu) $(e2e_look play_button) far 0.4 0.65 0.6 0.8 47 111 224 40 0.01
# The play button pops in over 1/3 s and takes touches once it stands (it looks full size a little earlier).
sleep 0.4
e2e_tap 0.5 0.41
e2e_wait_for car_select 10 $(e2e_look menu) $(e2e_look car_select)
flip 0.92 police $(e2e_look police_menu)
flip 0.92 taxi far 0.4 0.65 0.6 0.8 47 111 224 40 0.01
flip 0.08 police_again $(e2e_look police_menu)
e2e_tap 0.5 0.72
# The clean police car drives in; the pedals follow (the first puddles may have splashed it by then).
e2e_wait_for road 15 $(e2e_look road) $(e2e_look police_road)
e2e_wait_for pedals 15 $(e2e_look road) $(e2e_look pedals)
e2e_hold 0.93 0.6
e2e_wait_for dirty 30 $(e2e_look road) $(e2e_look dirty_car)
e2e_release
e2e_check dirty differs "$E2E_OUT/road.png" 0.4 0.58 0.6 0.66 40
e2e_wait_for workshop 20 $(e2e_look workshop) varied 0 0 1 1 10
if grep -q '\[error\]' "$E2E_OUT/game.log"; then e2e_fail "the game logged errors"; fi
e2e_log "played: menu, three flips, the police car, the road until it was dirty, the workshop"
