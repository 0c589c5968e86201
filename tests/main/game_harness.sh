# Shared by the tests that start a program beside the built game on an X
# display: a data folder of the test's own, the game's data beside the
# program, the program started with its standard output on fd 3, waits for
# its status lines with a time limit, and the end by SIGTERM.
# Usage: . game_harness.sh; harness_init <game> <program>

# The folder of the tests, for the pixel checks' Python module.
export KIT_MAIN_TESTS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
# harness_require <tool>...: skips the test when a tool it drives is missing.
harness_require() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
  done
}

# harness_under_x "$0" "$@": without a display the calling script runs
# again under an Xvfb of its own (1280x1024, so that the game's 1024x768
# window fits); without xvfb-run either the test skips.
harness_under_x() {
  [ -n "${DISPLAY:-}" ] && return 0
  command -v xvfb-run >/dev/null 2>&1 || skip "no X display and no xvfb-run"
  local script=$1
  shift
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$script" "$@"
}

harness_cleanup() {
  exec 3<&- 2>/dev/null
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$root"
}

# Sets $root, $run (the program's copy beside the game's data) and $cfg
# (the settings file the game writes).
harness_init() {
  local game="$1" program="$2" entry gamedir
  root=$(mktemp -d)
  pid=""
  seen=""
  trap harness_cleanup EXIT
  export XDG_DATA_HOME="$root/xdg"
  export SDL_AUDIODRIVER=dummy
  # The X11 driver's system libraries keep allocations until exit that the
  # leak checker of a sanitizer build would count against the game.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  cfg="$XDG_DATA_HOME/Corvane/GM/globalcfg.xml"
  # The start-up reads its data beside the executable.
  gamedir=$(cd "$(dirname "$game")" && pwd)
  mkdir "$root/game"
  for entry in "$gamedir"/*; do
    [ "$entry" -ef "$game" ] || ln -s "$entry" "$root/game/"
  done
  cp "$program" "$root/game/"
  run="$root/game/$(basename "$program")"
}

# harness_short_first_night <seconds>: the game runs on a copy of its data
# whose first night lasts that long (the build's own data otherwise), for
# a test that waits for the night to end.
harness_short_first_night() {
  local pak="$root/game/Game.pak" tree
  tree="$(dirname "$(readlink "$pak")")/dataGM/Game"
  rm -f "$pak"
  python3 "$(dirname "${BASH_SOURCE[0]}")/short_first_night.py" "$tree" "$pak" "$1" ||
    fail "no data with a first night of $1 s"
}

# Starts the program ($pid) with its arguments.
harness_start() {
  rm -f "$root/pipe"
  mkfifo "$root/pipe"
  "$run" "$@" >"$root/pipe" 2>"$root/game.log" &
  pid=$!
  exec 3<"$root/pipe"
}

# harness_await <prefix> [seconds]: reads status lines until one starts with
# the prefix; it is left in $found. The wait is bounded as a whole (120 s
# unless told), not per line: the clock's line each second must not keep a
# missing line waiting forever.
harness_await() {
  local line deadline=$((SECONDS + ${2:-120})) left
  while left=$((deadline - SECONDS)) && [ "$left" -gt 0 ] && IFS= read -r -t "$left" line <&3; do
    seen="$seen | $line"
    case "$line" in "$1"*) found="$line"; return 0 ;; esac
  done
  fail "no \"$1\" line within ${2:-120} s after:$seen; log: $(cat "$root/game.log")"
}

# Ends it with SIGTERM; it must leave with 0.
harness_stop() {
  kill -TERM "$pid"
  wait "$pid"
  local rc=$?
  pid=""
  exec 3<&-
  [ "$rc" -eq 0 ] || fail "the game exited $rc on SIGTERM: $(cat "$root/game.log")"
}

# A first run off screen writes the settings; they are then set to windowed
# so that the window keeps the game's own size and game points are window
# points.
harness_make_windowed() {
  SDL_VIDEODRIVER=offscreen harness_start
  harness_await "running"
  harness_stop
  [ -f "$cfg" ] || fail "no settings written by the first run: $(cat "$root/game.log")"
  python3 - "$cfg" <<'PY' || fail "no 1.ScreenMode in $cfg"
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8", newline="").read()
new, count = re.subn(r"(<first>1\.ScreenMode</first>\s*<second>)\d+(</second>)", r"\g<1>0\g<2>", text)
open(path, "w", encoding="utf-8", newline="").write(new)
sys.exit(0 if count else 1)
PY
}

# The game's 1024x768 window, if X shows one.
harness_game_window() { xwininfo -root -tree 2>/dev/null | awk '/ 1024x768\+/ {print $1; exit}'; }

# harness_screenshot <file.ppm> [seconds]: a screenshot of the game's window.
# The window may still be settling (shown, placed), so it is looked for again
# until a screenshot can be taken; each try is bounded and so is the whole
# wait (30 s unless told), so a stuck X server cannot hang the run.
harness_screenshot() {
  local out="$1" deadline=$((SECONDS + ${2:-30})) window=""
  while [ "$SECONDS" -lt "$deadline" ]; do
    window=$(harness_game_window)
    if [ -n "$window" ] && timeout 5 import -window "$window" -depth 8 "ppm:$out" 2>"$root/import.log"; then
      return 0
    fi
    sleep 0.2
  done
  fail "no screenshot of the game's window for $out in ${2:-30} s: $(cat "$root/import.log" 2>/dev/null); $(xwininfo -root -tree 2>&1 | head -20); log: $(cat "$root/game.log")"
}

# Presses a key in the game's window.
harness_press() {
  local window
  window=$(harness_game_window)
  [ -n "$window" ] || fail "the game's window is gone"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
  xdotool key --window "$window" "$1" 2>/dev/null
}

# harness_open_stage <nn>: with the level map up, clicks that stage's token
# (the game reports "button Stage<nn>Button <x> <y>") and skips the
# cutscene before it, if any, until the hotel screen is up. The window may
# still be settling after the first frame, so the click is repeated until
# the stage opens.
harness_open_stage() {
  harness_await "menu ID_SELECT_LEVEL"
  harness_click_stage "$1"
}

# harness_click_stage <nn>: harness_open_stage once the map is up.
harness_click_stage() {
  local x y window line opened=""
  harness_await "button Stage$1Button"
  read -r _ _ x y <<<"$found"
  for _ in $(seq 20); do
    window=$(harness_game_window)
    if [ -n "$window" ]; then
      xdotool mousemove --window "$window" "$x" "$y" 2>/dev/null
      sleep 0.3
      xdotool mousemove --window "$window" "$((x + 1))" "$y" click 1 2>/dev/null
      if IFS= read -r -t 3 line <&3; then
        seen="$seen | $line"
        case "$line" in "menu ID_CUTSCENE"* | "menu ID_HOTEL_GAME"*) opened="$line"; break ;; esac
      fi
    fi
    sleep 0.2
  done
  [ -n "$opened" ] || fail "the stage did not open after:$seen; log: $(cat "$root/game.log")"
  if [ "$opened" = "menu ID_CUTSCENE" ]; then
    harness_press Escape
    harness_await "menu ID_HOTEL_GAME"
  fi
}

# harness_open_first_stage: harness_open_stage for the first stage.
harness_open_first_stage() { harness_open_stage 00; }

# harness_start_first_night [shot.ppm]: the program started on the X
# display, the first stage opened from the level map and its night begun
# from the briefing (a screenshot of it when a file is named).
harness_start_first_night() {
  SDL_VIDEODRIVER=x11 harness_start
  harness_open_first_stage
  harness_start_shift "$@"
}

# harness_x_test <script> <game> <program> [word...]: the start most X tests
# share: under X (run again under xvfb-run without a display), the tools they
# drive the game with, the program set up beside the game and windowed;
# $shots is the game's folder, where the screenshots stay.
harness_x_test() {
  harness_under_x "$@"
  harness_require xdotool xwininfo import python3
  harness_init "$2" "$3"
  harness_make_windowed
  shots=$(cd "$(dirname "$2")" && pwd)
}

# harness_hover <x> <y>: the pointer rests on that point of the game's
# window.
harness_hover() {
  local window
  window=$(harness_game_window)
  [ -n "$window" ] || fail "the game's window is gone"
  xdotool mousemove --window "$window" "$1" "$2" 2>/dev/null
  sleep 0.3
}

# harness_click <x> <y>: a left click at that point of the game's window,
# hovered first as a hand moves there.
harness_click() {
  harness_hover "$1" "$2"
  xdotool mousemove --window "$(harness_game_window)" "$(($1 + 1))" "$2" click 1 2>/dev/null
}

# harness_drag <x> <y> <to x> <to y>: a drag as a hand makes it in the
# game's window: the pointer rests on the point, the left button goes down,
# the pointer moves in eight steps to the other point and the button comes
# up there.
harness_drag() {
  local window step
  window=$(harness_game_window)
  [ -n "$window" ] || fail "the game's window is gone"
  xdotool mousemove --window "$window" "$1" "$2" 2>/dev/null
  sleep 0.3
  xdotool mousemove --window "$window" "$(($1 + 1))" "$2" mousedown 1 2>/dev/null
  for step in 1 2 3 4 5 6 7; do
    xdotool mousemove --window "$window" $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8)) 2>/dev/null
    sleep 0.1
  done
  xdotool mousemove --window "$window" "$3" "$4" 2>/dev/null
  sleep 0.2
  xdotool mouseup 1 2>/dev/null
}

# harness_click_until <x> <y> <line> [clicks] [seconds]: clicks that point
# of the game's window until a status line starts with <line> (left in
# $found); the window may still be settling, so the click is repeated (20
# times unless told).
harness_click_until() {
  local line deadline left
  for _ in $(seq "${4:-20}"); do
    harness_click "$1" "$2"
    # Two seconds (unless told) for the answer to each click, however many
    # other lines (the clock's each second) come meanwhile.
    deadline=$((SECONDS + ${5:-2}))
    while left=$((deadline - SECONDS)) && [ "$left" -gt 0 ] && IFS= read -r -t "$left" line <&3; do
      seen="$seen | $line"
      case "$line" in "$3"*) found="$line"; return 0 ;; esac
    done
  done
  fail "no \"$3\" after clicking ($1, $2):$seen; log: $(cat "$root/game.log")"
}

# harness_start_shift [shot.ppm]: with the stage's briefing coming up over
# the hotel (the game reports "menu ID_BREIFING" and "button StartButton
# <x> <y>"), takes a screenshot of it when a file is named, then clicks its
# Start button until play begins ("hotel state 2").
harness_start_shift() {
  local x y
  harness_await "menu ID_BREIFING"
  harness_await "button StartButton"
  read -r _ _ x y <<<"$found"
  if [ -n "${1:-}" ]; then
    sleep 0.5
    harness_screenshot "$1"
  fi
  harness_click_until "$x" "$y" "hotel state 2"
}
