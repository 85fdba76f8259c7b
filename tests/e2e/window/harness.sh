# The real-window play harness: a virtual X screen, the real game in a window, a person's taps and keys
# through xdotool, and screenshots checked by shotcheck. Sourced by the path scripts beside it.
#
# Environment: LAVIMO (the game binary), SHOTCHECK (the pixel checker), E2E_OUT (a folder for screenshots
# and logs; made fresh), E2E_SIZE (window size, default 1280x720), E2E_GAME_ARGS (more options for the game,
# e.g. "--assets DIR").
# Every helper fails the script (exit 1) with a message; the trap kills the game and the X server.

set -uo pipefail

: "${LAVIMO:?set LAVIMO to the game binary}"
: "${SHOTCHECK:?set SHOTCHECK to the shotcheck binary}"
: "${E2E_OUT:?set E2E_OUT to a folder for screenshots}"
E2E_SIZE=${E2E_SIZE:-1280x720}
E2E_W=${E2E_SIZE%x*}
E2E_H=${E2E_SIZE#*x}

e2e_xvfb_pid=""
e2e_game_pid=""
e2e_window=""
e2e_t0=""

e2e_log() { printf '[%6.2f] %s\n' "$(e2e_now)" "$*"; }
e2e_fail() {
  e2e_log "FAIL: $*"
  [ -f "$E2E_OUT/game.log" ] && { echo "--- game log (last 30 lines)"; tail -n 30 "$E2E_OUT/game.log"; }
  exit 1
}

# Seconds since the game was started (since the harness started before that).
e2e_now() {
  local now=${EPOCHREALTIME/,/.}
  awk -v a="$now" -v b="${e2e_t0:-$now}" 'BEGIN { printf "%.3f", a - b }'
}

e2e_cleanup() {
  local rc=$?
  if [ -n "$e2e_game_pid" ] && kill -0 "$e2e_game_pid" 2>/dev/null; then
    kill "$e2e_game_pid" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$e2e_game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$e2e_game_pid" 2>/dev/null
  fi
  if [ -n "$e2e_xvfb_pid" ]; then
    kill "$e2e_xvfb_pid" 2>/dev/null
    wait "$e2e_xvfb_pid" 2>/dev/null
  fi
  exit "$rc"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "harness: '$tool' is missing (install xvfb xdotool imagemagick)"; exit 1; }
done
case "$E2E_OUT" in /|/tmp|"$HOME") echo "harness: E2E_OUT=$E2E_OUT is not a folder of its own" >&2; exit 2 ;; esac
rm -rf "$E2E_OUT" && mkdir -p "$E2E_OUT" || exit 1
e2e_t0=${EPOCHREALTIME/,/.}

# Starts Xvfb on a display number it picks itself (-displayfd) and exports DISPLAY.
e2e_start_xvfb() {
  local fifo="$E2E_OUT/displayfd"
  mkfifo "$fifo" || e2e_fail "cannot make $fifo"
  Xvfb -displayfd 3 -screen 0 "${E2E_W}x${E2E_H}x24" -nolisten tcp 3>"$fifo" >"$E2E_OUT/xvfb.log" 2>&1 &
  e2e_xvfb_pid=$!
  local display=""
  read -r -t 10 display <"$fifo"
  rm -f "$fifo"
  [ -n "$display" ] || e2e_fail "Xvfb did not start (see $E2E_OUT/xvfb.log)"
  export DISPLAY=":$display"
  e2e_log "Xvfb on $DISPLAY"
}

# Starts the game in a window (extra arguments go to it) and waits for its window to be visible.
# Real time, the dummy audio driver, a fresh preferences folder.
e2e_start_game() {
  mkdir -p "$E2E_OUT/data"
  e2e_t0=${EPOCHREALTIME/,/.}
  env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 XDG_DATA_HOME="$E2E_OUT/data" \
    "$LAVIMO" --size "$E2E_SIZE" ${E2E_GAME_ARGS:-} "$@" >"$E2E_OUT/game.log" 2>&1 &
  e2e_game_pid=$!
  e2e_window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$e2e_game_pid" 2>/dev/null | head -n 1)
  [ -n "$e2e_window" ] || e2e_fail "no visible window of the game (pid $e2e_game_pid) within 20 s"
  E2E_WINDOW_AT=$(e2e_now)
  e2e_log "game pid $e2e_game_pid, window $e2e_window visible"
}

e2e_game_alive() { kill -0 "$e2e_game_pid" 2>/dev/null; }

# Pixel position in the window of a point given as fractions of its width and height (y from the top).
e2e_px() { awk -v f="$1" -v n="$2" 'BEGIN { printf "%d", f * n + 0.5 }'; }

# A tap as a person makes it: the pointer lands and presses in one go, no motion before it.
e2e_tap() {
  e2e_game_alive || e2e_fail "the game is gone before a tap at $1 $2"
  xdotool mousemove --window "$e2e_window" "$(e2e_px "$1" "$E2E_W")" "$(e2e_px "$2" "$E2E_H")" click 1
  e2e_log "tap at $1 $2"
}

# A finger that stays down: e2e_hold X Y presses there (the pointer lands and presses in one go), e2e_release
# lets go where it is.
e2e_hold() {
  e2e_game_alive || e2e_fail "the game is gone before a press at $1 $2"
  xdotool mousemove --window "$e2e_window" "$(e2e_px "$1" "$E2E_W")" "$(e2e_px "$2" "$E2E_H")" mousedown 1
  e2e_log "press at $1 $2"
}
e2e_release() {
  xdotool mouseup 1
  e2e_log "release"
}

# A stroke as a finger makes it: press at the first point, slide through the others in MOVES moves
# a leg, about SECONDS a leg, release at the last. Points are "x,y" fractions (y from the top).
# e2e_stroke MOVES SECONDS x0,y0 x1,y1 ...
e2e_stroke() {
  local moves=$1 seconds=$2 pause
  shift 2
  e2e_game_alive || e2e_fail "the game is gone before a stroke from $1"
  pause=$(awk -v s="$seconds" -v n="$moves" 'BEGIN { print s / n }')
  local first=$1 prev=$1 point i
  xdotool mousemove --window "$e2e_window" "$(e2e_px "${first%,*}" "$E2E_W")" "$(e2e_px "${first#*,}" "$E2E_H")" \
    mousedown 1
  shift
  for point in "$@"; do
    for ((i = 1; i <= moves; i++)); do
      sleep "$pause"
      xdotool mousemove --window "$e2e_window" \
        "$(awk -v a="${prev%,*}" -v b="${point%,*}" -v i="$i" -v n="$moves" -v w="$E2E_W" \
             'BEGIN { printf "%d", (a + (b - a) * i / n) * w + 0.5 }')" \
        "$(awk -v a="${prev#*,}" -v b="${point#*,}" -v i="$i" -v n="$moves" -v h="$E2E_H" \
             'BEGIN { printf "%d", (a + (b - a) * i / n) * h + 0.5 }')"
    done
    prev=$point
  done
  xdotool mouseup 1
  e2e_log "stroke $first -> $prev"
}

# A drag: press at (x0, y0), slide in STEPS moves over about SECONDS, release at (x1, y1).
e2e_drag() { e2e_stroke "${5:-10}" "${6:-0.3}" "$1,$2" "$3,$4"; }

# A key into the game's window (Escape is the back key).
e2e_key() {
  e2e_game_alive || e2e_fail "the game is gone before key $1"
  xdotool key "$1"  # through the keyboard, to the window under the pointer, as a person types
  e2e_log "key $1"
}

# Saves the screen as $E2E_OUT/NAME.png.
e2e_shot() {
  import -window root "$E2E_OUT/$1.png" 2>>"$E2E_OUT/import.log" || e2e_fail "screenshot $1 failed"
}

# Runs shotcheck on a saved screenshot; quiet unless it fails or E2E_VERBOSE is set.
e2e_check_quiet() { "$SHOTCHECK" "$E2E_OUT/$1.png" "${@:2}" >"$E2E_OUT/$1.check" 2>&1; }
e2e_check() {
  local name=$1
  shift
  if e2e_check_quiet "$name" "$@"; then
    e2e_log "$name: pixels ok"
    return 0
  fi
  cat "$E2E_OUT/$name.check"
  e2e_fail "$name: the picture is not what a player should see ($E2E_OUT/$name.png)"
}

# Takes screenshots until one passes the predicates or TIMEOUT seconds pass; the last one is NAME.png.
# Sets E2E_SEEN_AT to the time (since launch) of the passing screenshot.
e2e_wait_for() {
  local name=$1 timeout=$2
  shift 2
  local deadline
  deadline=$(awk -v n="$(e2e_now)" -v t="$timeout" 'BEGIN { print n + t }')
  while :; do
    local at
    at=$(e2e_now)
    e2e_shot "$name"
    if e2e_check_quiet "$name" "$@"; then
      E2E_SEEN_AT=$at
      e2e_log "$name: seen"
      return 0
    fi
    e2e_game_alive || e2e_fail "the game exited while waiting for $name"
    if awk -v n="$(e2e_now)" -v d="$deadline" 'BEGIN { exit !(n > d) }'; then
      cat "$E2E_OUT/$name.check"
      e2e_fail "$name: not seen within $timeout s ($E2E_OUT/$name.png is the last screenshot)"
    fi
  done
}
