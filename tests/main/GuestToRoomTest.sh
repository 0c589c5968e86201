#!/usr/bin/env bash
# Stage 0's first guest dragged onto a room with real mouse events: the
# shift begins from the briefing's Start button; once the Ghoul waits at
# the first desk's front place (x 130, feet at y 630), the left button goes
# down on the lower part of its picture (y 610, where a hit area placed
# half a picture too high once missed it), the pointer moves in steps to
# the door of Room01 (the drop rectangle from (550, 120), 76 x 134) and the
# button comes up there. The
# game then reports Room01's guest, which walks there on its own, rides
# the lift, goes in (state 2) and comes out to its door to ask for its
# luggage (state 3). SIGTERM ends the game with
# 0. Without a display it runs itself under xvfb-run; without either it
# skips (exit code 77).
# Usage: GuestToRoomTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

harness_start_first_night
sleep 5
harness_drag 130 610 588 180
harness_await "room 1 guest "
guest=$found
harness_await "room 1 state 2"
harness_await "room 1 state 3"
harness_stop
echo "PASS: the guest dragged from the desk is Room01's guest ($guest), went in and came out to ask"
