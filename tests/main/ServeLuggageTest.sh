#!/usr/bin/env bash
# Stage 0's first guest served with real mouse events, as a player serves
# it: the Ghoul is dragged from the first desk onto Room01; once it asks
# at its door for its luggage, a click on the luggage waiting in the store
# (the cart's picture in the first slot, from (608, 556), 44 x 40) and one
# on Room01's door queue two actions: the hotel keeper fetches the bag,
# rides up and hands it over, and the head-up display's points rise from
# the 20 the red Ghoul's drop on the red room paid (its colour match) by
# the delivery's 10.
# The guest waits three seconds before the clicks, so that no fast-service
# bonus is due. SIGTERM ends the game with 0. Without a display it runs
# itself under xvfb-run; without either it skips (exit code 77).
# Usage: ServeLuggageTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_under_x "$0" "$@"
harness_require xdotool xwininfo

harness_init "$1" "$2"
harness_make_windowed

harness_start_first_night
sleep 5
window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
harness_drag 130 610 588 180
harness_await "room 1 state 3"
sleep 3
xdotool mousemove --window "$window" 630 590 2>/dev/null
sleep 0.2
xdotool click 1 2>/dev/null
harness_await "queue 1"
xdotool mousemove --window "$window" 588 180 2>/dev/null
sleep 0.2
xdotool click 1 2>/dev/null
harness_await "points "
[ "$found" = "points 30" ] || fail "the points went from 20 to \"${found#points }\", not to 30"
harness_stop
echo "PASS: the dragged guest's luggage was fetched from the store and handed over for 10 points, after the colour match's 20"
