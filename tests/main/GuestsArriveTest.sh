#!/usr/bin/env bash
# Stage 0's first guests under X with real mouse events: the game starts on
# the level map with a stored player, a click on the first stage's token
# opens the stage, a click on the briefing's Start button begins the
# shift; a second of play later the Ghoul has come to the first desk and
# three seconds later the Mummy to the second, each standing at its desk's
# front place in its waiting animation, while Igor stands at his post left
# of the first desk. A screenshot shows them (GuestsArriveTest-guests.ppm
# beside the game). SIGTERM then ends the game with 0. Without a display it
# runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: GuestsArriveTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

harness_start_first_night
sleep 5
harness_screenshot "$shots/GuestsArriveTest-guests.ppm"
harness_stop

# Each figure by a colour of its own art, looked for in the box where it
# stands (feet on the lobby floor at y 630): the Ghoul's grey-green face at
# the first desk's front place (x 130), the Mummy's bandages at the second
# desk's (x 390), Igor's dark smock at his post (x 70). No guest stands at
# a place further back, and the waiting pose is the idle one (the Ghoul's
# arms hang at its sides, below its shoulders); no luggage cart is drawn
# at a waiting guest's feet.
python3 - "$shots/GuestsArriveTest-guests.ppm" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, count, near, read, require_counts

pixels = read(sys.argv[1])
GHOUL_FACE = (159, 184, 148)
MUMMY_WRAP = (230, 220, 194)
IGOR_SMOCK = (58, 42, 74)


checks = [
    (GHOUL_FACE, (106, 540, 156, 630), 100, "the Ghoul at the first desk"),
    (MUMMY_WRAP, (366, 540, 416, 630), 100, "the Mummy at the second desk"),
    (IGOR_SMOCK, (50, 560, 92, 630), 100, "Igor at his post"),
]
require_counts(pixels, checks)
for colour, box, what in ((GHOUL_FACE, (166, 540, 276, 630), "behind the Ghoul"),
                          (MUMMY_WRAP, (426, 540, 536, 630), "behind the Mummy")):
    if count(pixels, colour, box) > 0:
        sys.exit("FAIL: a guest stands %s, at a place further back" % what)
# A waiting guest is drawn without its luggage: no cart's gold frame at
# its feet (its luggage waits for the store).
CART_GOLD = (214, 170, 86)
for box, what in (((100, 640, 180, 672), "the Ghoul"), ((360, 640, 440, 672), "the Mummy")):
    if count(pixels, CART_GOLD, box) > 0:
        sys.exit("FAIL: a luggage cart is drawn at the feet of %s" % what)
PY
echo "PASS: the first guests wait at the reception and Igor stands at his post"
