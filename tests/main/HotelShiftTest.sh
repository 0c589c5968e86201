#!/usr/bin/env bash
# A shift played under X with real mouse and key events: the game starts on
# the level map with a stored player, a click with xdotool on the first
# stage's token opens the stage (Escape skips the cutscene before it), the
# briefing comes up over the hotel and a click on its Start button begins
# play; a screenshot shows the hotel screen with the lobby, the head-up
# display and the building (the lift on its three floors, two rooms),
# Escape opens the in-game menu (a screenshot shows it over the darkened
# lobby) and the shift's clock stands still while it is open, Escape again
# resumes, and the clock then runs out into the results (the game runs on
# a copy of its data whose first night lasts 12 s and brings no guests),
# so the night ends with no points and the goal missed: the results panel
# shows 0 points and the goblet tipped over (a screenshot), and its Map
# button leads back to the level map, where the profile holds
# level 0's points (0) and only the first stage is open. SIGTERM then ends
# the game with 0. The screenshots stay beside the game as
# HotelShiftTest-briefing.ppm, HotelShiftTest-hotel.ppm,
# HotelShiftTest-pause.ppm and HotelShiftTest-results.ppm.
# Without a display it runs itself under xvfb-run; without either it skips
# (exit code 77).
# Usage: HotelShiftTest.sh <game> <hotel-shift game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"
harness_short_first_night 12


harness_start_first_night "$shots/HotelShiftTest-briefing.ppm"
sleep 1
harness_screenshot "$shots/HotelShiftTest-hotel.ppm"

harness_press Escape
harness_await "menu ID_IN_GAME time"
paused_at=${found##* }
sleep 3
harness_screenshot "$shots/HotelShiftTest-pause.ppm"
harness_press Escape
harness_await "hotel time"
resumed_at=${found##* }
python3 - "$paused_at" "$resumed_at" <<'PY' || fail "the clock ran while the in-game menu was open"
import sys
paused, resumed = float(sys.argv[1]), float(sys.argv[2])
# The first whole second the clock passes after the pause lies within one
# second of where it stopped, although the menu stayed open for three.
if not (paused - 1.05 <= resumed <= paused):
    sys.exit("FAIL: paused at %.2f s left, the clock showed %.2f s after the resume" % (paused, resumed))
PY

harness_await "hotel state 4"
harness_await "menu ID_SUMMARY"
harness_await "results points"
points=${found##* }
harness_await "results won"
won=${found##* }
[ "$points" = "0" ] && [ "$won" = "0" ] || fail "the results show $points points, won $won"
harness_await "button MapButton"
read -r _ _ x y <<<"$found"
sleep 0.5
harness_screenshot "$shots/HotelShiftTest-results.ppm"
harness_click_until "$x" "$y" "map points"
[ "$found" = "map points 0 unlocked 0" ] || fail "back on the map: $found"
harness_stop

# The lobby's wall, the head-up display's watch and the building (the
# lift's cabin in the lobby and its doors above, the rooms' doors and
# plates, the reception's second desk and the luggage store's rack) in
# the hotel screen; the in-game menu's shade darkens the wall, and its
# panel's gold rim shows; the briefing's and the results' panels with the
# briefing's picture and the tipped goblet of a lost night.
python3 - "$shots/HotelShiftTest-hotel.ppm" "$shots/HotelShiftTest-pause.ppm" "$shots/HotelShiftTest-results.ppm" "$shots/HotelShiftTest-briefing.ppm" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, near, read

hotel, pause, results, briefing = (read(path) for path in sys.argv[1:5])
checks = [
    (hotel, (100, 150), (60, 37, 76), "the lobby's wall"),
    (hotel, (500, 260), (52, 34, 30), "the first floor's boards"),
    (hotel, (84, 44), (246, 236, 214), "the watch's face in the head-up display"),
    (hotel, (884, 524), (196, 164, 110), "the lift's cabin in the lobby"),
    (hotel, (870, 364), (96, 96, 112), "the lift's door on the first floor"),
    (hotel, (870, 174), (96, 96, 112), "the lift's door on the second floor"),
    (hotel, (558, 150), (66, 40, 30), "the door of room 1"),
    (hotel, (408, 340), (66, 40, 30), "the door of room 2"),
    (hotel, (569, 98), (120, 84, 40), "the plate of room 1"),
    (hotel, (419, 288), (120, 84, 40), "the plate of room 2"),
    (hotel, (320, 600), (110, 69, 44), "the reception's second desk"),
    (hotel, (700, 592), (214, 170, 86), "the luggage store's rack"),
    (pause, (100, 150), (32, 19, 43), "the wall under the in-game menu's shade"),
    (pause, (234, 384), (214, 170, 86), "the in-game menu's gold rim"),
    (briefing, (134, 384), (214, 170, 86), "the briefing panel's gold rim"),
    (briefing, (576, 196), (250, 214, 130), "the moon in the briefing's picture of the hotel"),
    (results, (134, 384), (214, 170, 86), "the results panel's gold rim"),
    (results, (462, 200), (42, 24, 64), "the tipped goblet's night of a lost shift"),
]
for pixels, (x, y), colour, what in checks:
    if not near(at(pixels, x, y), colour):
        sys.exit("FAIL: %s at (%d, %d) is %s, not %s" % (what, x, y, at(pixels, x, y), colour))
PY
echo "PASS: stage 0 opened from the map, started from its briefing, paused at $paused_at s, resumed, ran out to the results (0 points, lost) and went back to the map"
