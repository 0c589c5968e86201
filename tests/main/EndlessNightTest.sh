#!/usr/bin/env bash
# The endless night under X with real mouse events, from the main menu: the
# map's Back leads to the main menu, New Endless to the map in endless mode,
# its Play to the endless night's briefing and Start to play. play_shift.py
# serves the guests for a while and then leaves the hotel to itself, as a
# player who walks away does, until the guests left unhappy have cost every
# heart and the night ends. The results must show the night not won, and
# the map they lead back to must hold the night's points, banked. A
# screenshot of the night with its head-up display (the points labelled,
# the hearts) stays beside the game as EndlessNightTest-hud.ppm, and the
# briefing's as EndlessNightTest-briefing.ppm, with the play's log as
# EndlessNightTest.log.
# Without a display it runs itself under xvfb-run; without either it skips
# (exit code 77).
# Usage: EndlessNightTest.sh <game> <hotel-shift game>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_harness.sh"

harness_x_test "$0" "$@"

button_point() { read -r _ _ x y <<<"$found"; }

SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_SELECT_LEVEL"
harness_await "button PlayButton"
read -r _ _ play_x play_y <<<"$found"
harness_await "button BackButton"
button_point
harness_click_until "$x" "$y" "menu ID_MAIN"
harness_await "button NewEndlessButton"
button_point
# The map comes back in endless mode.
harness_click_until "$x" "$y" "map points"
harness_click_until "$play_x" "$play_y" "menu "
if [ "$found" = "menu ID_CUTSCENE" ]; then
  harness_press Escape
  harness_await "menu ID_HOTEL_GAME"
fi
harness_start_shift "$shots/EndlessNightTest-briefing.ppm"

window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
rm -f "$shots/EndlessNightTest-hud.ppm"
# The head-up display a little into the night, while the driver plays.
(sleep 20 && import -window "$window" -depth 8 "ppm:$shots/EndlessNightTest-hud.ppm") \
  2>/dev/null &
shooter=$!
played=$(python3 "$here/play_shift.py" "$window" "$shots/EndlessNightTest-busy.ppm" 600 \
  "$shots/EndlessNightTest.log" 45 <&3) ||
  fail "$played; log: $(cat "$root/game.log")"
wait "$shooter"
[ -f "$shots/EndlessNightTest-hud.ppm" ] || fail "no screenshot of the endless night"
points=$(sed -n 's/^results points //p' <<<"$played")
won=$(sed -n 's/^results won //p' <<<"$played")
[ "$won" = 0 ] || fail "the endless night's results show it won: $played"
# A guest left unhappy costs points: the night may end below 0.
[ "$points" -eq "$points" ] 2>/dev/null || fail "the endless night's results show \"$points\" points"
found=$(grep '^button MapButton' <<<"$played")
button_point
sleep 0.5
harness_screenshot "$shots/EndlessNightTest-results.ppm"
harness_click_until "$x" "$y" "map points"
[ "${found% unlocked *}" = "map points $points" ] ||
  fail "after an endless night of $points points the map shows $found"
harness_stop
echo "PASS: the endless night played until its hearts ran out; its results show $points points, banked"
