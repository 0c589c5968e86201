#!/usr/bin/env bash
# Stage 0 played to a win with real mouse events, as a player would: the
# stage opens from the level map (the stored player has the tutorials off),
# the briefing's Start button begins the night, and play_first_night.py
# drags each guest from the reception onto a free room and serves what it
# asks (its luggage from the store's rack, food, drink and books from the
# shelves, laundry to the laundry, the cat caught, the checkout) until the
# results come. They must show the goal won with more points than the
# goal; their Continue button then opens the second stage (its briefing
# over a night of 60 s). SIGTERM ends the game with 0, and the game started
# again shows the level map, where the saved profile holds those points
# and the second stage is open. The screenshots stay beside the game as PlayFirstNightTest-busy.ppm
# (both rooms taken) and PlayFirstNightTest-results.ppm, with the play's
# log (every status line and order) as PlayFirstNightTest.log.
# Without a display it runs itself under xvfb-run; without either it skips
# (exit code 77).
# Usage: PlayFirstNightTest.sh <game> <hotel-shift game>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_harness.sh"

harness_under_x "$0" "$@"
harness_require xdotool xwininfo import python3

harness_init "$1" "$2"
harness_make_windowed
shots=$(cd "$(dirname "$1")" && pwd)
goal=$(python3 - "$(dirname "$(readlink "$root/game/Game.pak")")/dataGM/Game/properties/level/Level_00.xml" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
print(re.search(r'name="Level00Cfg"[^>]*\sGoalPoints="(\d+)"', text).group(1))
PY
) || fail "no goal of stage 0"

SDL_VIDEODRIVER=x11 harness_start
harness_open_first_stage
harness_start_shift
window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
rm -f "$shots/PlayFirstNightTest-busy.ppm"
played=$(python3 "$here/play_first_night.py" "$window" "$shots/PlayFirstNightTest-busy.ppm" 150 \
  "$shots/PlayFirstNightTest.log" <&3) ||
  fail "$played; log: $(cat "$root/game.log")"
points=$(sed -n 's/^results points //p' <<<"$played")
won=$(sed -n 's/^results won //p' <<<"$played")
read -r _ _ x y <<<"$(grep '^button ContinueButton' <<<"$played")"
[ "$won" = "1" ] && [ "$points" -gt "$goal" ] 2>/dev/null ||
  fail "the results show $points points (goal $goal), won $won"
[ -f "$shots/PlayFirstNightTest-busy.ppm" ] || fail "no screenshot of the busy shift"
sleep 0.5
harness_screenshot "$shots/PlayFirstNightTest-results.ppm"
# Continue goes on to the next stage (through the finished stage's closing
# cutscene, if it has one: Escape skips it): its briefing comes up over a
# hotel whose night lasts a minute.
harness_click_until "$x" "$y" "menu "
[ "$found" = "menu ID_CUTSCENE" ] && harness_press Escape
harness_await "hotel time"
[ "$found" = "hotel time 60.00" ] || fail "Continue opened a night of $found"
harness_await "menu ID_BREIFING"
harness_stop
# The game started again opens on the map from the saved profile.
harness_start
harness_await "map points"
[ "$found" = "map points $points unlocked 1" ] || fail "back on the map after $points points: $found"
harness_stop
echo "PASS: stage 0 played to a win with $points points (goal $goal); the profile holds them and the second stage is open"
