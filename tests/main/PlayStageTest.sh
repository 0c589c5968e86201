#!/usr/bin/env bash
# One stage of the first hotel played to its results under X with real
# mouse events: the stored player has the stages open up to that one, a
# click on its token on the level map opens it and the briefing's Start
# begins the shift; play_shift.py then rooms and serves every guest (the
# third room, the monsters' requests, the old lady sent away, the
# huckster's snare cleared, the tray emptied in the bin when nothing in it
# is wanted) until the results come. They must show the goal won with more
# points than the goal. The screenshots stay beside the game as
# PlayStage<nn>-busy.ppm and -results.ppm, with the play's log as
# PlayStage<nn>.log. Prints "stage <n> points <p> goal <g> expert <e> won
# <0|1>". With "any" as a third word the results are printed whatever they
# are (for playing every stage by hand; tests/main/play_stages.sh).
# Without a display it runs itself under xvfb-run; without either it skips
# (exit code 77).
# Usage: PlayStageTest.sh <game> <hotel-shift game> <stage> [any]
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_harness.sh"

harness_x_test "$0" "$@"
stage=$3
nn=$(printf "%02d" "$stage")
read -r goal expert time <<<"$(python3 - "$(dirname "$(readlink "$root/game/Game.pak")")/dataGM/Game/properties/level/Level_00.xml" "$nn" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
line = re.search(r'<struct name="Level%sCfg"[^>]*>' % sys.argv[2], text).group(0)
print(*(re.search(r'\s%s="(\d+)"' % key, line).group(1) for key in ("GoalPoints", "ExpertPoints", "Time")))
PY
)" || fail "no goals of stage $stage"

KIT_TEST_OPEN_STAGES=$stage SDL_VIDEODRIVER=x11 harness_start
harness_open_stage "$nn"
harness_start_shift
window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
rm -f "$shots/PlayStage$nn-busy.ppm"
played=$(python3 "$here/play_shift.py" "$window" "$shots/PlayStage$nn-busy.ppm" $((time * 3 + 60)) \
  "$shots/PlayStage$nn.log" <&3) ||
  fail "$played; log: $(cat "$root/game.log")"
points=$(sed -n 's/^results points //p' <<<"$played")
won=$(sed -n 's/^results won //p' <<<"$played")
sleep 0.5
harness_screenshot "$shots/PlayStage$nn-results.ppm"
harness_stop
echo "stage $stage points $points goal $goal expert $expert won $won"
[ "${4:-}" = any ] && exit 0
[ "$won" = "1" ] && [ "$points" -gt "$goal" ] 2>/dev/null ||
  fail "stage $stage: the results show $points points (goal $goal), won $won"
echo "PASS: stage $stage played to a win with $points points (goal $goal, expert goal $expert)"
