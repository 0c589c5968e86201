#!/usr/bin/env bash
# Stage 0's mummy and its cat under X with real mouse events: the shift
# begins from the briefing's Start button; once the mummy waits at the
# second desk's front place (x 390, feet at y 630) it is dragged onto the
# door of Room02 (the drop rectangle from (400, 310), 76 x 134). Two clicks
# on its luggage's icon in the store send the player for both pieces; in
# its room the mummy asks for them one after the other, and a click on the
# room's door each time brings one up. Then the mummy asks for its
# cat, which comes out of Room02 and runs to the other room, Room01 on the
# top floor, and rests there. Two screenshots show it: one while it runs,
# one while it rests (CatRoamsTest-running.ppm and CatRoamsTest-resting.ppm
# beside the game). SIGTERM then ends the game with 0. Without a display it
# runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: CatRoamsTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

harness_start_first_night
# The mummy, the night's second guest, stands at its desk six seconds in;
# its cat is named after it.
sleep 6
harness_drag 390 610 438 380
harness_await "room 2 guest " 10
mummy=${found#room 2 guest }
# Its luggage shows in the store's second slot (the first guest's is in the
# first): a click on it sends the player for a piece, and once he has it
# (his queue is empty again) a second click for the other one, which he
# takes at once where he stands. A click while he is on his way would land
# on the action's own marker.
sleep 0.5
harness_click 684 576
harness_await "queue 1" 10
harness_await "queue 0" 20
sleep 0.5
harness_click 684 576
# At its door the mummy asks for one piece after the other; a click on its
# room's door sends the player up with the first, and once it is in and the
# mummy asks for the second, another click hands that over where he stands.
harness_await "guest $mummy request Luggage" 40
harness_click 435 375
harness_await "guest $mummy request Luggage" 30
sleep 0.5
harness_click 435 375
harness_await "guest $mummy request Cat" 20
harness_await "cat ${mummy}Cat run Room01Def" 20
sleep 1
harness_screenshot "$shots/CatRoamsTest-running.ppm"
harness_await "cat ${mummy}Cat rests Room01Def" 30
read -r _ _ _ _ cat_x cat_y <<<"$found"
sleep 0.5
harness_screenshot "$shots/CatRoamsTest-resting.ppm"
harness_stop

# The cat by the ink of its fur, found only where it stands: while it
# runs, on the first floor's walk to the lift, right of its own room's door
# (x 400 to 476) and not yet upstairs; while it rests, at the point the
# game reports (Room01's node) and no longer on the first floor.
python3 - "$shots/CatRoamsTest-running.ppm" "$shots/CatRoamsTest-resting.ppm" "$cat_x" "$cat_y" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, near, read

running, resting = read(sys.argv[1]), read(sys.argv[2])
rest_x, rest_y = int(sys.argv[3]), int(sys.argv[4])
FUR = (26, 16, 32)


def count(pixels, left, top, right, bottom):
    return sum(1 for y in range(top, bottom) for x in range(left, right)
               if near(at(pixels, x, y), FUR, 3))


first_floor = (480, 400, 860, 442)
by_rest = (rest_x - 30, rest_y - 28, rest_x + 30, rest_y + 2)
checks = [
    (running, first_floor, True, "running on the first floor, away from its room"),
    (running, by_rest, False, "at Room01 before it has run there"),
    (resting, by_rest, True, "resting at Room01"),
    (resting, first_floor, False, "still on the first floor once it rests upstairs"),
]
for pixels, box, shown, what in checks:
    found = count(pixels, *box)
    # The cat's pale rim takes its outline, so its ink counts from 60.
    if (found >= 60) != shown or (not shown and found > 0):
        sys.exit("FAIL: the cat %s: %d fur pixels in %s" % (what, found, box))
PY
echo "PASS: the mummy's cat left its room and ran to Room01, where it rests"
