#!/usr/bin/env bash
# A finger that presses the menu's play button and slides off it before letting go does not start the game
# (a release beside the button gives no click); a tap afterwards still does.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

e2e_start_xvfb
e2e_start_game
e2e_wait_for menu 20 $(e2e_look menu) $(e2e_look play_button)
e2e_drag 0.5 0.51 0.85 0.25 12 0.4
# A click would start the closing fade at once; well after the 0.8 s it takes, the menu must still be there.
sleep 2
e2e_shot after_drag
e2e_check after_drag $(e2e_look menu) $(e2e_look play_button)
e2e_tap 0.5 0.51
e2e_wait_for road 15 $(e2e_look road)
