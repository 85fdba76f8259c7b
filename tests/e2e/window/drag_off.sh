#!/usr/bin/env bash
# A finger that presses the menu's play button and slides off it before letting go does not leave the main panel
# (a release beside the button gives no click); a tap afterwards still does.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

e2e_start_xvfb
e2e_start_game
e2e_wait_for menu 20 $(e2e_look menu) $(e2e_look play_button)
sleep 0.4  # the play button's pop-in completes
e2e_drag 0.5 0.41 0.7 0.2 12 0.4
# A click would hide the main panel at once; well after its buttons take to hide, the play button must still be there.
sleep 1.5
e2e_shot after_drag
e2e_check after_drag $(e2e_look menu) $(e2e_look play_button)
e2e_tap 0.5 0.41
e2e_wait_for car_select 10 $(e2e_look menu) $(e2e_look car_select)
