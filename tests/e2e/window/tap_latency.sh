#!/usr/bin/env bash
# Measures, in a real window, launch -> first visible menu frame -> the main panel -> first tap on the play button that the
# game takes. Not a test: it prints the figures (docs/testing.md says how to read them).
#   LAVIMO=build/app/lavimo SHOTCHECK=build/tools/shotcheck/shotcheck tests/e2e/window/tap_latency.sh [DELAYS...]
# DELAYS: seconds after the window shows at which one tap is tried, one launch each (default 4.0 to 6.0: the main
# panel shows once the first car has driven in).
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_OUT=${E2E_OUT:-/tmp/lavimo-tap-latency}
source "$here/harness.sh"
source "$here/looks.sh"
delays=("$@")
[ ${#delays[@]} -gt 0 ] || delays=(4.0 4.2 4.4 4.6 4.8 5.0 5.2 5.4 5.6 5.8 6.0)
root_out=$E2E_OUT

e2e_start_xvfb

# 1. The timeline of what is drawn, from screenshots taken as fast as they come.
E2E_OUT=$root_out/timeline && mkdir -p "$E2E_OUT"
e2e_start_game
# Screenshots first (as fast as they come for 7 s), checks afterwards, so checking does not thin them out.
n=0
while awk -v n="$(e2e_now)" 'BEGIN { exit !(n < 7) }'; do
  n=$((n + 1))
  shot_at[$n]=$(e2e_now)
  e2e_shot "t$n"
done
shown_at="" menu_at="" drawn_at="" full_at=""
for ((i = 1; i <= n; i++)); do
  at=${shot_at[$i]}
  [ -z "$shown_at" ] && ! e2e_check_quiet "t$i" $(e2e_look black) && shown_at=$at
  [ -z "$menu_at" ] && e2e_check_quiet "t$i" $(e2e_look menu) && menu_at=$at
  [ -z "$drawn_at" ] && e2e_check_quiet "t$i" $(e2e_look play_drawn) && drawn_at=$at
  [ -z "$full_at" ] && e2e_check_quiet "t$i" $(e2e_look play_button) && full_at=$at
done
kill "$e2e_game_pid" && wait "$e2e_game_pid" 2>/dev/null
echo "timeline (s since launch): window $E2E_WINDOW_AT, first non-black frame ${shown_at:-never}," \
     "menu fully shown ${menu_at:-never}, play button first drawn ${drawn_at:-never}, full size ${full_at:-never}" \
     "($n screenshots)"

# 2. One launch per delay: tap the play button once, then see whether the game leaves the menu.
for d in "${delays[@]}"; do
  E2E_OUT=$root_out/tap-$d && mkdir -p "$E2E_OUT"
  e2e_start_game
  sleep "$(awk -v w="$E2E_WINDOW_AT" -v d="$d" -v n="$(e2e_now)" 'BEGIN { s = w + d - n; print (s > 0 ? s : 0) }')"
  tapped_at=$(e2e_now)
  xdotool mousemove --window "$e2e_window" "$(e2e_px 0.5 "$E2E_W")" "$(e2e_px 0.41 "$E2E_H")" click 1
  # A taken tap hides the main panel at once: within 1.5 s the play button is gone.
  sleep 1.5
  e2e_shot after
  if e2e_check_quiet after $(e2e_look play_drawn); then verdict="ignored"; else verdict="TAKEN"; fi
  echo "tap $d s after the window (at $tapped_at s since launch): $verdict"
  kill "$e2e_game_pid" && wait "$e2e_game_pid" 2>/dev/null
done
