#!/usr/bin/env bash
# A click on a room under X queues the player's action there: a stored
# player opens stage 0 from the level map, starts it from its briefing and
# clicks the door of room 1 upstairs with a real mouse event; the action's
# numbered marker (a gold-ringed badge) then stands by the room, where a
# screenshot before the click shows none. SIGTERM then ends the game. The
# screenshots stay beside the game as QueueMarkerTest-before.ppm and
# QueueMarkerTest-queued.ppm. Without a display it runs itself under
# xvfb-run; without either it skips (exit code 77).
# Usage: QueueMarkerTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

harness_start_first_night
sleep 1
harness_screenshot "$shots/QueueMarkerTest-before.ppm"
# The middle of room 1's door, its clickable area ("Room01Def").
harness_click 585 185
sleep 1
harness_screenshot "$shots/QueueMarkerTest-queued.ppm"
harness_stop

python3 - "$shots/QueueMarkerTest-before.ppm" "$shots/QueueMarkerTest-queued.ppm" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, read

before, queued = read(sys.argv[1]), read(sys.argv[2])
GOLD, FACE = (214, 170, 86), (64, 40, 79)


def count(pixels, colour):
    # Around room 1 on the second floor, clear of the head-up display.
    return sum(1 for y in range(60, 300) for x in range(480, 720) if at(pixels, x, y) == colour)


ring, face = count(queued, GOLD) - count(before, GOLD), count(queued, FACE) - count(before, FACE)
# The badge (its ring partly under its tick and number) brings about 40
# pixels of exact gold and 60 of its face's purple.
if ring < 20 or face < 30:
    sys.exit("FAIL: no marker by room 1 after the click (%d more gold, %d more purple pixels)" % (ring, face))
PY
echo "PASS: a click on room 1 queued an action whose marker stands by the room"
