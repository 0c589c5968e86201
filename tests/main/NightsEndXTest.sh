#!/usr/bin/env bash
# A stage of the first hotel played to its results under X with real mouse
# events by a careless player (play_shift.py with PLAY_CARELESS: "nobody"
# serves nobody, "first" serves only each guest's first request, "cat"
# catches the cat and keeps carrying it): the results must come, and for
# the player who serves nobody at most 45 seconds of game time after the
# clock has run out. Prints "stage <n>
# <player> clock <s> past the clock <s>". The play's log stays beside the
# game as NightsEnd<nn>-<player>.log.
# Without a display it runs itself under xvfb-run; without either it skips
# (exit code 77).
# Usage: NightsEndXTest.sh <game> <hotel-shift game> <stage> <nobody|first|cat>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_harness.sh"

harness_x_test "$0" "$@"
stage=$3
careless=$4
nn=$(printf "%02d" "$stage")
time=$(python3 - "$(dirname "$(readlink "$root/game/Game.pak")")/dataGM/Game/properties/level/Level_00.xml" "$nn" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
line = re.search(r'<struct name="Level%sCfg"[^>]*>' % sys.argv[2], text).group(0)
print(re.search(r'\sTime="(\d+)"', line).group(1))
PY
) || fail "no clock of stage $stage"

KIT_TEST_OPEN_STAGES=$stage SDL_VIDEODRIVER=x11 harness_start
harness_open_stage "$nn"
harness_start_shift
window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
log="$shots/NightsEnd$nn-$careless.log"
# Real time: the clock, the time a half-served night runs past it and a
# margin for a loaded machine.
played=$(PLAY_CARELESS=$careless python3 "$here/play_shift.py" "$window" /dev/null \
  $((time * 2 + 120)) "$log" <&3) ||
  fail "stage $stage, $careless: $played; log: $(cat "$root/game.log")"
harness_stop
past=$(sed -n 's/^hotel time //p' "$log" | tail -1)
[ -n "$past" ] || fail "stage $stage, $careless: the clock was never reported"
echo "stage $stage $careless clock $time past the clock ${past#-}"
[ "$careless" != nobody ] || awk -v t="$past" 'BEGIN { exit !(t >= -45.0) }' ||
  fail "stage $stage, $careless: the results came ${past#-} s past the clock"
echo "PASS: stage $stage played by a careless player ($careless) reached its results"
