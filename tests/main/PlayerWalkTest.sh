#!/usr/bin/env bash
# The player's character of stage 0 walks to a room on another floor, under
# X: the game starts on the level map with a stored player, a click with
# xdotool on the first stage's token opens the stage (Escape skips the
# cutscene before it), a click on the briefing's Start button begins the
# shift, and once it is played the hotel screen sends the hotel keeper
# from his start in the lobby to room 1 on the second floor when the key W
# is pressed. Screenshots before, while he walks the
# lobby, while he rides the lift, as he steps out of it and after he
# arrives show him at his start, on his way to the lift, gone into the
# lift behind its closed doors, at the lift's open cabin on the second
# floor and at the room's door; they stay beside the game as
# PlayerWalkTest-before.ppm, -walking.ppm, -riding.ppm, -out.ppm and
# -arrived.ppm.
# SIGTERM then ends the game with 0. Without a display it runs itself
# under xvfb-run; without either it skips (exit code 77).
# Usage: PlayerWalkTest.sh <game> <player-walk game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

harness_start_first_night
harness_await "player ready"
sleep 0.5
harness_screenshot "$shots/PlayerWalkTest-before.ppm"
harness_press w
harness_await "player walking"
read -r _ _ start_x start_y <<<"$found"
sleep 0.4
harness_screenshot "$shots/PlayerWalkTest-walking.ppm"
harness_await "player riding"
sleep 0.3
harness_screenshot "$shots/PlayerWalkTest-riding.ppm"
harness_await "player out"
harness_screenshot "$shots/PlayerWalkTest-out.ppm"
harness_await "player arrived"
read -r _ _ end_x end_y <<<"$found"
sleep 0.3
harness_screenshot "$shots/PlayerWalkTest-arrived.ppm"
harness_stop

# The hotel keeper's purple coat marks where he is: before, at his start
# in the lobby; while walking, in the lobby between his start and the lift;
# while riding, nowhere on the floors, the lobby's lift doors shut over the
# cabin; stepping out, beside the lift on the second floor with the lit
# cabin behind him; after, at room 1's door and nowhere else.
python3 - "$shots" "$start_x" "$start_y" "$end_x" "$end_y" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, near, read

shots = sys.argv[1]
start_x, start_y, end_x, end_y = (int(v) for v in sys.argv[2:6])
if (start_x, start_y) != (565, 630) or (end_x, end_y) != (585, 250):
    sys.exit("FAIL: walked from (%d, %d) to (%d, %d), not from the start (565, 630) "
             "to room 1 (585, 250)" % (start_x, start_y, end_x, end_y))
COAT = (90, 58, 122)
STEEL = (96, 96, 112)
CABIN = (196, 164, 110)
LOBBY = (0, 560, 850, 625)
FLOOR_1 = (0, 370, 850, 435)
FLOOR_2 = (0, 180, 1024, 245)


def shot(name):
    return read(os.path.join(shots, "PlayerWalkTest-%s.ppm" % name))


def coat(pixels, left, top, right, bottom):
    """The columns of the box that show the coat."""
    return sorted({x for y in range(top, bottom, 2) for x in range(left, right)
                   if near(at(pixels, x, y), COAT, 4)})


def expect(pixels, box, low, high, what):
    columns = coat(pixels, *box)
    if not columns or columns[0] < low or columns[-1] > high:
        sys.exit("FAIL: %s: the coat shows in columns %s..%s, not within %d..%d" %
                 (what, columns[0] if columns else "-", columns[-1] if columns else "-", low, high))


def absent(pixels, box, what):
    columns = coat(pixels, *box)
    if columns:
        sys.exit("FAIL: %s: the coat shows in columns %d..%d" % (what, columns[0], columns[-1]))


def colour(pixels, point, expected, what):
    if not near(at(pixels, *point), expected):
        sys.exit("FAIL: %s at %s is %s, not %s" % (what, point, at(pixels, *point), expected))


before, walking, riding, out, arrived = (shot(n) for n in ("before", "walking", "riding", "out", "arrived"))
expect(before, LOBBY, start_x - 20, start_x + 20, "before, he stands at his start")
absent(before, FLOOR_2, "before, the second floor is empty")
expect(walking, LOBBY, start_x + 1, 930, "walking, he is on his way from the start to the lift")
for box, where in ((LOBBY, "the lobby"), (FLOOR_1, "the first floor"), (FLOOR_2, "the second floor")):
    absent(riding, box, "riding, he is not in " + where)
colour(riding, (870, 540), STEEL, "riding, the lobby's lift doors are shut over the cabin")
expect(out, FLOOR_2, 700, 940, "stepping out, he is beside the lift on the second floor")
colour(out, (884, 144), CABIN, "stepping out, the cabin stands open on the second floor")
expect(arrived, FLOOR_2, end_x - 20, end_x + 20, "after, he stands at room 1's door")
absent(arrived, LOBBY, "after, the lobby is empty")
PY
echo "PASS: the hotel keeper walked from the lobby through the lift to room 1 on the second floor"
