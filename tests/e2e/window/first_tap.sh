#!/usr/bin/env bash
# A tap on the menu's play button the moment it can take one, with no pointer motion before it, must be taken:
# the main panel gives way to the car selection.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

e2e_start_xvfb
e2e_start_game
# Poll the screen as fast as screenshots come (the button's look alone, to keep the polls close). The button pops
# in over 1/3 s once the first car has arrived and takes touches when it stands; it looks full size about 0.07 s
# before that, so the first picture at full size is answered with a tap 0.3 s later.
e2e_wait_for button 20 $(e2e_look play_button)
sleep 0.3
e2e_tap 0.5 0.41
e2e_check button $(e2e_look menu)
e2e_log "tapped $(awk -v a="$(e2e_now)" -v b="$E2E_SEEN_AT" 'BEGIN { printf "%.2f", a - b }') s after the screenshot that showed the button"
e2e_wait_for car_select 10 $(e2e_look menu) $(e2e_look car_select)
