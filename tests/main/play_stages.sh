#!/usr/bin/env bash
# Plays stages of the first hotel one after another with play_shift.py, by
# hand (CI plays only stage 0 and stage 5): each stage as PlayStageTest
# plays it, three at a time, each under an Xvfb of its own, and prints
# each stage's "stage <n> points <p> goal <g> expert <e> won <0|1>".
# Usage: play_stages.sh <build dir> [stage...] (stages 1 to 9 unless told)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
stages=("$@")
[ ${#stages[@]} -gt 0 ] || stages=(1 2 3 4 5 6 7 8 9)
out=$(mktemp -d)
running=0
for stage in "${stages[@]}"; do
  env -u DISPLAY "$here/PlayStageTest.sh" "$build/Gloamhall" "$build/tests/main/hotel_shift_game" \
    "$stage" any >"$out/$stage" 2>&1 &
  running=$((running + 1))
  if [ "$running" -ge 3 ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
for stage in "${stages[@]}"; do
  grep -h "^stage \|^FAIL" "$out/$stage" || echo "stage $stage: no result (see $out/$stage)"
done
