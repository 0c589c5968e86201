#!/usr/bin/env bash
# The right mouse button calls the player's queued actions off under X: a
# stored player opens stage 0 from the level map and starts it from its
# briefing; a real left click on the door of room 1 queues the walk there
# (the game reports "queue 1"), and a real right click, pressed and let go
# while the player is still on his way, empties the queue ("queue 0")
# before he could have got there. SIGTERM then ends the game. Without a display it
# runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: RightButtonCancelTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_under_x "$0" "$@"
harness_require xdotool xwininfo

harness_init "$1" "$2"
harness_make_windowed

harness_start_first_night
sleep 1
# The middle of room 1's door, its clickable area ("Room01Def").
harness_click_until 585 185 "queue 1"
window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
# Held for a few frames, as a hand holds it: the shift sees the press and
# then the release.
xdotool mousemove --window "$window" 300 400 mousedown 3 2>/dev/null
sleep 0.3
xdotool mouseup 3 2>/dev/null
# The walk to room 1 takes about five seconds: the queue must empty well
# before the clock has passed two more seconds.
ticks=0
while IFS= read -r -t 10 line <&3; do
  seen="$seen | $line"
  case "$line" in
    "queue 0"*) found="$line"; break ;;
    "hotel time"*) ticks=$((ticks + 1)) ;;
  esac
  [ "$ticks" -lt 3 ] || fail "the right click did not call the queue off:$seen"
done
[ "${found:-}" = "queue 0" ] || fail "no \"queue 0\" after the right click:$seen"
harness_stop
echo "PASS: a right click called off the queued walk to room 1"
