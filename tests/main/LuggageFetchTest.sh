#!/usr/bin/env bash
# Stage 0's first guest's luggage fetched with real mouse events: the
# shift begins from the briefing's Start button; the Ghoul waiting at the
# first desk's front place is dragged onto the door of Room01 (as in
# GuestToRoomTest), its luggage then shows in the store's first slot (the
# cart's picture from (608, 556)); a click there queues the hotel keeper's
# walk to the rack ("queued LuggageAt" and the slot's node), which ends
# there ("queue 0"). SIGTERM ends
# the game with 0. Without a display it runs itself under xvfb-run;
# without either it skips (exit code 77).
# Usage: LuggageFetchTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_under_x "$0" "$@"
harness_require xdotool xwininfo

harness_init "$1" "$2"
harness_make_windowed

harness_start_first_night
sleep 5
harness_drag 130 610 588 180
harness_await "room 1 guest "
sleep 0.5

# click_for <x> <y> <line> <tries>: clicks the point until a status line
# starts with <line> within three seconds of a click.
click_for() {
  local line deadline
  for _ in $(seq "$4"); do
    harness_click "$1" "$2"
    deadline=$((SECONDS + 3))
    while [ "$SECONDS" -lt "$deadline" ] && IFS= read -r -t 1 line <&3; do
      seen="$seen | $line"
      case "$line" in "$3"*) found="$line"; return 0 ;; esac
    done
  done
  fail "no \"$3\" after clicking ($1, $2):$seen; log: $(cat "$root/game.log")"
}
click_for 620 572 "queued LuggageAt" 5
harness_await "queue 0"
harness_stop
echo "PASS: a click on the guest's luggage in the store sent the hotel keeper to fetch it"
