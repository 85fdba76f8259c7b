#!/usr/bin/env bash
# A tap on the menu's play button the moment a person can see it, with no pointer motion before it,
# must be taken: the game leaves the menu for the road.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

e2e_start_xvfb
e2e_start_game
# Poll the screen as fast as screenshots come (the button's look alone, to keep the polls close); the first
# picture that shows any of the play button clear of the cover (it stands shown from the first frame) is answered with
# a tap at once.
e2e_wait_for button 20 $(e2e_look play_drawn)
e2e_tap 0.5 0.51
e2e_check button $(e2e_look menu)
e2e_log "tapped $(awk -v a="$(e2e_now)" -v b="$E2E_SEEN_AT" 'BEGIN { printf "%.2f", a - b }') s after the screenshot that showed the button"
e2e_wait_for road 10 $(e2e_look road)
