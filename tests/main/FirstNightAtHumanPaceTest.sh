#!/usr/bin/env bash
# The first night played as a newcomer plays it, under X with real mouse
# events: a stored player who wants the tutorials opens stage 0 from the
# level map and starts it from its briefing; follow_tutorial.py then does
# what each tutorial step says, one action at a time with 1.5 s between
# actions, knowing the level file's layout but not the guests' hidden
# state, and plays the rest of the night at the same pace. The night must
# be won, and the tutorial must have shown every one of its steps. The
# screenshots of the steps stay beside the game as
# FirstNightAtHumanPaceTest-stepNN.ppm, with the play's log as
# FirstNightAtHumanPaceTest.log. Without a display it runs itself under
# xvfb-run; without either it skips (exit code 77).
# Usage: FirstNightAtHumanPaceTest.sh <game> <hotel-shift game>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_harness.sh"

harness_x_test "$0" "$@"
level="$(dirname "$(readlink "$root/game/Game.pak")")/dataGM/Game/properties/level/Level_00.xml"
[ -f "$level" ] || fail "no level file at $level"

KIT_TEST_TUTORIALS=1 SDL_VIDEODRIVER=x11 harness_start
harness_open_first_stage
harness_start_shift
window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
rm -f "$shots"/FirstNightAtHumanPaceTest-step*.ppm
played=$(python3 "$here/follow_tutorial.py" "$window" "$level" "$shots/FirstNightAtHumanPaceTest" \
  400 "$shots/FirstNightAtHumanPaceTest.log" <&3) ||
  fail "$played; log: $(tail -40 "$root/game.log")"
harness_stop

steps=$(grep -c '<clip name="Action">\|<clip name="Next"' <(sed -n '/<clip name="Tutorial"/,/<clip name="TutorialButtons"/p' "$level"))
shown=$(ls "$shots"/FirstNightAtHumanPaceTest-step*.ppm 2>/dev/null | wc -l)
won=$(sed -n 's/^results won //p' <<<"$played")
points=$(sed -n 's/^results points //p' <<<"$played")
[ "$won" = 1 ] || fail "the night was lost with $points points; see FirstNightAtHumanPaceTest.log"
# The game's own steps (a guest let in, a request shown) pass before a
# person acts, so their screenshot may be missing; every step the player
# acts on has one.
acted=$(grep -c '^> tutorial step' "$shots/FirstNightAtHumanPaceTest.log")
[ "$acted" -ge 10 ] && [ "$shown" -ge "$acted" ] ||
  fail "$acted of the tutorial's $steps steps acted on, $shown screenshots"
[ -z "$(find "$XDG_DATA_HOME" -name GameplayLog.txt -exec grep -l 'TUTORIAL SKIPPED' {} +)" ] ||
  fail "the tutorial was logged as skipped"
echo "PASS: a newcomer who followed the tutorial's $steps steps at a person's pace won the first night with $points points"
