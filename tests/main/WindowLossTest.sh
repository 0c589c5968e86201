#!/usr/bin/env bash
# Losing the window or the display ends the game as a close request does:
# it saves the settings and the current player's profile and exits with 0,
# no X error ending it halfway. The game (with its own screens and a stored
# player, so that its main menu is up) runs on an X server of this test's
# own, twice:
#  - its window is destroyed from outside, as a window manager's kill does
#    (xdotool windowclose);
#  - the X server goes away under it.
# Skips (exit code 77) without Xvfb, xdotool or xwininfo.
# Usage: WindowLossTest.sh <game> <menu-click game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_require Xvfb xdotool xwininfo

harness_init "$1" "$2"
xserver=""
stop_server() {
  [ -n "$xserver" ] && kill -TERM "$xserver" 2>/dev/null && wait "$xserver" 2>/dev/null
  xserver=""
}
trap 'stop_server; harness_cleanup' EXIT

# An X server of its own on a free display; DISPLAY names it.
start_server() {
  rm -f "$root/display"
  Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$root/display" 2>"$root/xvfb.log" &
  xserver=$!
  for _ in $(seq 100); do
    [ -s "$root/display" ] && break
    sleep 0.1
  done
  [ -s "$root/display" ] || fail "Xvfb did not start: $(cat "$root/xvfb.log")"
  export DISPLAY=":$(head -n 1 "$root/display")"
}

# The game's top-level window, once it is there.
game_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Gloamhall": \(/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$what: no window of the game: $(cat "$root/game.log")"
  echo "$window"
}

# Waits (at most 60 s) for the game to end by itself; it must exit 0 and
# have written the settings and the profile again.
expect_orderly_end() {
  local rc
  for _ in $(seq 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$what: still running 60 s later: $(cat "$root/game.log")"
  wait "$pid"
  rc=$?
  pid=""
  exec 3<&-
  [ "$rc" -eq 0 ] || fail "$what: the game exited $rc: $(cat "$root/game.log")"
  grep -q "AddressSanitizer\|X Error of failed request" "$root/game.log" &&
    fail "$what: $(cat "$root/game.log")"
  [ -f "$cfg" ] || fail "$what: the settings were not saved"
  [ -n "$(ls "$profiles"/Profile_*.xml 2>/dev/null)" ] ||
    fail "$what: the profile was not saved: $(ls -la "$profiles")"
}

# The settings and profiles there are now are the start-up's: they go, so
# that what is found afterwards is the shut-down's.
forget_saved_files() {
  profiles=$(dirname "$cfg")
  rm -f "$cfg" "$profiles"/Profile_*.xml
}

what="window destroyed from outside"
start_server
SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_MAIN"
forget_saved_files
xdotool windowclose "$(game_window)"
expect_orderly_end
grep -q "The game's window was closed from outside" "$root/game.log" ||
  fail "$what: not said: $(cat "$root/game.log")"
stop_server

what="display connection lost"
start_server
SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_MAIN"
game_window >/dev/null
forget_saved_files
stop_server
expect_orderly_end
grep -q "The connection to the display was lost" "$root/game.log" ||
  fail "$what: not said: $(cat "$root/game.log")"
echo "PASS"
