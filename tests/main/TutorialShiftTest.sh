#!/usr/bin/env bash
# The first stage's tutorial under X with real mouse events: a stored
# player who wants the tutorials opens stage 0 from the level map and
# starts it from its briefing; the tutorial's welcome step shows over the hotel with its Next and Skip
# buttons (a screenshot shows its panel), a click on Next moves it on: a
# step lets the first guest in, and the drag step follows at once (a
# screenshot shows the welcome panel gone and the drag step's in its
# place); the shift's clock stands while they show. SIGTERM then
# ends the game with 0. The screenshots stay beside the game as
# TutorialShiftTest-welcome.ppm and TutorialShiftTest-next.ppm. Without a
# display it runs itself under xvfb-run; without either it skips (exit code
# 77).
# Usage: TutorialShiftTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

KIT_TEST_TUTORIALS=1 SDL_VIDEODRIVER=x11 harness_start
harness_open_first_stage
harness_start_shift
harness_await "tutorial step 0"
harness_await "button TutorialNextButton"
read -r _ _ x y <<<"$found"
sleep 1
harness_screenshot "$shots/TutorialShiftTest-welcome.ppm"

harness_click "$x" "$y"
harness_await "tutorial step 2"
sleep 1
harness_screenshot "$shots/TutorialShiftTest-next.ppm"
harness_stop
# Only the clock's first whole second was reported: it stood all along.
case "$seen" in *"hotel time"*"hotel time"*) fail "the clock ran under the tutorial:$seen" ;; esac

# The welcome panel's gold rim and purple face, then the drag step's
# panel further left and down, with the welcome panel's place showing the
# hotel again.
python3 - "$shots/TutorialShiftTest-welcome.ppm" "$shots/TutorialShiftTest-next.ppm" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, near, read

welcome, following = read(sys.argv[1]), read(sys.argv[2])
gold, face = (214, 170, 86), (64, 40, 79)
checks = [
    (welcome, (303, 270), gold, True, "the welcome panel's rim"),
    (welcome, (700, 240), face, True, "the welcome panel's face"),
    (welcome, (143, 300), gold, False, "the drag step's rim before it shows"),
    (following, (143, 300), gold, True, "the drag step's rim"),
    (following, (700, 240), face, False, "the welcome panel's face once it has gone"),
]
for pixels, (x, y), colour, shown, what in checks:
    if near(at(pixels, x, y), colour) != shown:
        sys.exit("FAIL: %s at (%d, %d) is %s" % (what, x, y, at(pixels, x, y)))
PY
echo "PASS: stage 0's tutorial showed its welcome over the hotel, and Next moved it on"
