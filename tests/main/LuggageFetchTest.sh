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

harness_x_test "$0" "$@"

harness_start_first_night
sleep 5
harness_drag 130 610 588 180
harness_await "room 1 guest "
sleep 0.5

# Five clicks, each with three seconds for the errand to be queued.
harness_click_until 620 572 "queued LuggageAt" 5 3
harness_await "queue 0"
harness_stop
echo "PASS: a click on the guest's luggage in the store sent the hotel keeper to fetch it"
