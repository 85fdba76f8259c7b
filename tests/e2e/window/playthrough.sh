#!/usr/bin/env bash
# The whole game in a real window, played as a child plays it with the mouse: play, one flip to the police car,
# the car, the fast pedal held until the car is fully dirty; in the workshop the wisp, the brush and the sprayer,
# next and the automatic wash; then the dryer, a yellow stroke, a sticker, a tyre set and a toy; next, and the
# finished car on the road. Every step is checked by the pixels on the screen (the levels' looks and the
# play-through's own in tests/e2e/playthrough/looks.txt); the places are those of tests/e2e/playthrough's plan.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

play_looks="$here/../playthrough/looks.txt"
play_look() { e2e_look "$1" "$play_looks"; }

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
e2e_wait_for workshop 25 $(play_look wash_room) $(play_look car_dirty)
# The tool buttons come once the car stands; a tool slides in from the right when its button is pressed and
# hangs from the finger by its handle.
sleep 2.5
e2e_tap 0.065 0.40
sleep 1.2
e2e_stroke 10 0.5 0.24,0.815 0.66,0.815 0.66,0.895 0.24,0.895 0.24,0.975 0.66,0.975
e2e_wait_for foam 5 $(play_look wash_room) $(play_look car_foam)
e2e_tap 0.065 0.60
sleep 1.2
e2e_stroke 6 0.3 0.22,0.79 0.38,0.79 0.38,0.84 0.22,0.84 0.22,0.89 0.38,0.89 0.38,0.79 0.22,0.79 \
  0.505,0.79 0.665,0.79 0.665,0.84 0.505,0.84 0.505,0.89 0.665,0.89 0.665,0.79 0.505,0.79
e2e_tap 0.19 0.40
sleep 1.2
e2e_stroke 10 0.5 0.324,0.64 0.824,0.64 0.824,0.71 0.324,0.71 0.324,0.78 0.824,0.78 0.824,0.85 0.324,0.85 \
  0.324,0.91 0.824,0.91
e2e_wait_for rinsed 5 $(play_look wash_room) $(play_look car_rinsed) $(play_look wheels_clean)
e2e_tap 0.92 0.14
e2e_wait_for autowash 15 $(play_look autowash)
e2e_wait_for washed 20 $(play_look wash_room) $(play_look car_rinsed)
# The painting visit: the dryer rolls over the car, then the four buttons come (the paint button covers the wall).
e2e_wait_for painting 40 $(play_look paint_room) $(play_look car_rinsed) far 0.03 0.33 0.1 0.44 255 222 188 25 0.4
sleep 0.8
e2e_tap 0.065 0.385
sleep 1.5
e2e_tap 0.57 0.33
sleep 1.5
e2e_stroke 10 0.5 0.26,0.49 0.64,0.49 0.64,0.55 0.26,0.55 0.26,0.61 0.64,0.61
e2e_wait_for painted 5 $(play_look paint_room) $(play_look car_yellow)
e2e_shot before_sticker
e2e_tap 0.19 0.385
sleep 1.5
e2e_tap 0.43 0.33
sleep 1.5
e2e_stroke 3 0.1 0.45,0.585 0.46,0.585
e2e_wait_for sticker 5 $(play_look car_yellow) differs "$E2E_OUT/before_sticker.png" 0.42 0.6 0.52 0.74 8
e2e_tap 0.065 0.60
sleep 1.5
e2e_tap 0.5 0.41
e2e_wait_for tyres 5 $(play_look car_yellow) differs "$E2E_OUT/sticker.png" 0.25 0.78 0.35 0.9 8 \
  differs "$E2E_OUT/sticker.png" 0.535 0.78 0.635 0.9 8
# The tyres change at once, while the board is still closing and the buttons coming back.
sleep 1.5
e2e_tap 0.19 0.60
sleep 1.5
e2e_tap 0.43 0.33
sleep 1.5
e2e_stroke 20 0.7 0.9,0.62 0.6,0.5 0.46,0.5
e2e_wait_for toy 5 $(play_look car_yellow) near 0.3 0.25 0.5 0.52 231 61 100 30 0.05
e2e_tap 0.92 0.14
e2e_wait_for road_again 30 $(e2e_look road) near 0.4 0.58 0.6 0.66 243 199 30 40 0.2 \
  far 0.4 0.58 0.6 0.66 47 111 224 40 0.02 near 0.4 0.4 0.55 0.58 231 61 100 30 0.02
if grep -q '\[error\]' "$E2E_OUT/game.log"; then e2e_fail "the game logged errors"; fi
e2e_log "played: menu, the police car, the road until dirty, washed, dried, painted, a sticker, tyres, a toy, the road again"
