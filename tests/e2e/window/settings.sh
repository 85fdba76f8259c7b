#!/usr/bin/env bash
# A parent in the settings in a real window: the menu's gear, a wrong answer at the parent gate (a new question
# comes), the right answer, the music switch off, the language list (Arabic, then Japanese, back), the privacy
# policy dragged and closed, the play button back to the menu. The taps read the gate's
# question from the game's log line ("FrameParentControl: question A + B, buttons N N N N"), as a parent reads
# the screen.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/harness.sh"
source "$here/looks.sh"

# The four answer buttons' x (fractions of a 16:9 window) and their row's y from the top.
answer_x=(0.331 0.444 0.556 0.669)
answer_y=0.71
gate="near 0.3 0.2 0.7 0.3 255 255 255 12 0.6 near 0.3 0.66 0.7 0.76 38 125 232 40 0.4"
page="near 0.02 0.3 0.2 0.9 238 243 251 12 0.9 near 0.55 0.33 0.75 0.8 38 125 232 40 0.4"
music_on="near 0.385 0.455 0.465 0.495 66 203 111 40 0.3"
music_off="near 0.385 0.455 0.465 0.495 197 204 212 30 0.3"
# The language cards in the active blue while chosen (fractions from the top), the list's title, the legal page.
blue="38 125 232 30"
english_card="0.12 0.35 0.19 0.40"
arabic_card="0.32 0.165 0.39 0.21"
japanese_card="0.52 0.54 0.59 0.58"
title="0.3 0.03 0.7 0.12"
# Only the legal page itself is this exact cream; the settings page around the frames is a paler blue.
legal_page="near 0 0 1 1 247 247 242 3 0.5 varied 0.08 0.1 0.92 0.9 15"

questions() { grep -c "FrameParentControl: question" "$E2E_OUT/game.log"; }
# Index (0..3) of the button that holds the sum of the latest question, or of a wrong one with "wrong".
button_of() {
  grep "FrameParentControl: question" "$E2E_OUT/game.log" | tail -n 1 |
    awk -v want="$1" '{ sum = $4 + $6; for (i = 8; i <= NF; ++i) if ((want == "right") == ($i == sum)) { print i - 8; exit } }'
}

e2e_start_xvfb
e2e_start_game
e2e_wait_for menu 20 $(e2e_look menu) $(e2e_look play_button)
sleep 0.4  # the main panel's buttons finish coming in
e2e_tap 0.93 0.1
e2e_wait_for gate 10 $gate
asked=$(questions)
wrong=$(button_of wrong)
[ -n "$wrong" ] || e2e_fail "no question in the game's log"
e2e_tap "${answer_x[$wrong]}" $answer_y
for _ in $(seq 30); do [ "$(questions)" -gt "$asked" ] && break; sleep 0.1; done
[ "$(questions)" -gt "$asked" ] || e2e_fail "no new question after a wrong answer"
sleep 0.3
e2e_shot after_wrong
e2e_check after_wrong $gate
e2e_tap "${answer_x[$(button_of right)]}" $answer_y
e2e_wait_for settings 10 $page $music_on
e2e_tap 0.33 0.475
e2e_wait_for music_off 5 $page $music_off
# The language button, then Arabic and Japanese: each card turns blue and the title changes script.
e2e_tap 0.655 0.38
e2e_wait_for languages 10 near $english_card $blue 0.3 varied $title 10
e2e_tap 0.3045 0.1867
e2e_wait_for arabic 5 near $arabic_card $blue 0.3 far $english_card $blue 0.05
e2e_tap 0.5 0.56
e2e_wait_for japanese 5 near $japanese_card $blue 0.3 far $arabic_card $blue 0.05 differs "$E2E_OUT/arabic.png" $title 3
# Back, the legal tab, the privacy policy dragged up: its lines move; then closed.
e2e_tap 0.0422 0.075
sleep 0.5
e2e_wait_for settings_back 10 $page
sleep 0.5
e2e_tap 0.145 0.095
sleep 1.2
e2e_tap 0.5 0.425
e2e_wait_for privacy 10 $legal_page
sleep 0.8
e2e_shot privacy
e2e_drag 0.85 0.7 0.85 0.3 12 0.4
sleep 0.8
e2e_shot privacy_dragged
e2e_check privacy_dragged $legal_page differs "$E2E_OUT/privacy.png" 0.08 0.1 0.92 0.9 5
e2e_tap 0.0422 0.06
sleep 0.8
e2e_tap 0.9156 0.09
e2e_wait_for menu_again 10 $(e2e_look menu) $(e2e_look play_button)
