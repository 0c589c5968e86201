#!/usr/bin/env bash
# The first hotel's ninth night under X with real mouse events: the stored
# player has the first hotel's stages open up to the ninth, a click on its
# token on the level map opens it (no cutscene comes before it) and a
# click on the briefing's Start button begins the shift. Nobody serves:
# 55 s into the night (the clock shows 275 of its 330 s) its first two
# guests wait at desk 1, the Frankenstein at its front place and the Mummy
# behind it, and the third (the Yeti, for desk 0) is not due yet. The building of the later nights shows its third room,
# framed in green. A screenshot shows the night (BusyNightTest-night.ppm
# beside the game). SIGTERM then ends the game with 0. Without a display
# it runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: BusyNightTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

KIT_TEST_OPEN_STAGES=9 SDL_VIDEODRIVER=x11 harness_start
harness_open_stage 09
harness_start_shift
# The clock's line comes as each whole second passes; a slow frame may
# pass a second without its line, so the wait is for any line at 275 s or
# less.
while harness_await "hotel time"; do
  awk -v left="${found##* }" 'BEGIN { exit !(left <= 274.5) }' && break
done
harness_screenshot "$shots/BusyNightTest-night.ppm"
harness_stop

# Each guest by a colour of its own art, looked for in the box of its place
# (feet on the lobby floor at y 630): the Frankenstein's green skin and the
# Mummy's bandages at desk 1's (x 390 and 450); nobody at desk 0, nobody at
# the third place of desk 1.
python3 - "$shots/BusyNightTest-night.ppm" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, count, near, read, require_counts

pixels = read(sys.argv[1])
GHOUL_FACE = (159, 184, 148)
YETI_FUR = (216, 224, 240)
FRANK_SKIN = (143, 176, 112)
MUMMY_WRAP = (230, 220, 194)
PHANTOM_COAT = (90, 74, 120)


checks = [
    (FRANK_SKIN, (366, 520, 416, 630), 100, "the Frankenstein at desk 1's front place"),
    (MUMMY_WRAP, (426, 540, 476, 630), 100, "the Mummy at desk 1's second place"),
]
require_counts(pixels, checks)
for colour, box, what in ((YETI_FUR, (106, 520, 156, 630), "the front place of desk 0"),
                          (GHOUL_FACE, (106, 520, 156, 630), "the front place of desk 0"),
                          (YETI_FUR, (166, 540, 216, 630), "the second place of desk 0"),
                          (GHOUL_FACE, (166, 540, 216, 630), "the second place of desk 0"),
                          (MUMMY_WRAP, (486, 540, 536, 630), "the third place of desk 1"),
                          (PHANTOM_COAT, (486, 540, 536, 630), "the third place of desk 1")):
    if count(pixels, colour, box) > 0:
        sys.exit("FAIL: a guest stands at %s" % what)
if not near(at(pixels, 697, 370), (23, 167, 0)):
    sys.exit("FAIL: the third room's green frame at (697, 370) is %s" % (at(pixels, 697, 370),))
PY
echo "PASS: the ninth night opened from the map, and its first two guests wait at desk 1"
