#!/usr/bin/env bash
# The level round in a real window, played as a person plays it: the menu's play button, the car, the fast pedal
# held until the car is fully dirty, the back key in the workshop (back to the road), the road's back button, the
# car selection's back button and the main panel's exit button, which asks first, and the quit dialog's "Exit". Every step is checked by the pixels on the
# screen.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

e2e_start_xvfb
e2e_start_game

e2e_wait_for menu 20 $(e2e_look menu) $(e2e_look play_button) varied 0 0 1 1 20
sleep 0.4  # the play button's pop-in completes
e2e_tap 0.5 0.41
e2e_wait_for car_select 10 $(e2e_look menu) $(e2e_look car_select)
e2e_tap 0.5 0.72
e2e_wait_for road 15 $(e2e_look road) $(e2e_look pedals) varied 0 0 1 1 20
e2e_hold 0.93 0.6
e2e_wait_for dirty 30 $(e2e_look road) far 0.85 0.47 0.97 0.72 255 150 46 30 0.02
e2e_release
e2e_wait_for workshop 20 $(e2e_look workshop) varied 0 0 1 1 10
e2e_key Escape
e2e_wait_for road_again 15 $(e2e_look road) varied 0 0 1 1 20
sleep 0.4  # the back button's slide-in completes
e2e_tap 0.07 0.07
e2e_wait_for car_select_again 15 $(e2e_look menu) $(e2e_look car_select)
e2e_tap 0.07 0.07
e2e_wait_for main_again 10 $(e2e_look menu) $(e2e_look play_button)
sleep 0.4
# The exit button asks first; "Exit" on the quit dialog leaves the game, and it leaves cleanly.
e2e_tap 0.07 0.07
e2e_wait_for quit_dialog 10 near 0.3 0.5 0.7 0.58 255 255 255 10 0.9 near 0.535 0.64 0.59 0.68 217 84 79 40 0.4
e2e_tap 0.56 0.658
for _ in $(seq 1 100); do e2e_game_alive || break; sleep 0.1; done
e2e_game_alive && e2e_fail "the quit dialog's Exit did not close the game within 10 s"
wait "$e2e_game_pid"
rc=$?
[ "$rc" -eq 0 ] || e2e_fail "the game exited with $rc after the quit dialog's Exit"
if grep -q '\[error\]' "$E2E_OUT/game.log"; then e2e_fail "the game logged errors"; fi
e2e_log "round played: menu, road, workshop, back to the road and the cars, the main panel, out of the game"
