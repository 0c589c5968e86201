#!/usr/bin/env bash
# Starts the game headless in a private data folder: it must run until
# SIGTERM, exit 0 and leave globalcfg.xml; a second copy must hand over and
# leave the first one's settings alone; without game.ini it must refuse.
set -u
game="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export XDG_DATA_HOME="$root/xdg"
cfg="$XDG_DATA_HOME/Corvane/GM/globalcfg.xml"
lock="$XDG_DATA_HOME/Corvane/GM/NotifyGM.lock"
fail() { echo "FAIL: $*"; exit 1; }

# Waits until the first copy holds the single-instance lock and runs frames.
start_first() {
  "$game" -null_renderer >"$root/first.log" 2>&1 &
  first=$!
  for _ in $(seq 100); do
    [ -e "$lock" ] && break
    kill -0 "$first" 2>/dev/null || fail "the game ended at start: $(cat "$root/first.log")"
    sleep 0.1
  done
  [ -e "$lock" ] || fail "no single-instance lock after 10 s"
  sleep 1
  kill -0 "$first" 2>/dev/null || fail "the game did not keep running: $(cat "$root/first.log")"
}

second_copy() {
  timeout 30 "$game" -null_renderer >"$root/second.log" 2>&1
  local rc=$?
  [ "$rc" -eq 0 ] || fail "second copy exited $rc: $(cat "$root/second.log")"
}

stop_first() {
  kill -TERM "$first"
  wait "$first"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "the game exited $rc on SIGTERM: $(cat "$root/first.log")"
}

# First run: nothing written before the end, the settings written at the end.
start_first
second_copy
[ -e "$cfg" ] && fail "the second copy wrote $cfg"
stop_first
[ -f "$cfg" ] || fail "no $cfg after SIGTERM"
grep -q "<first>1.ScreenMode</first>" "$cfg" || fail "1.ScreenMode missing from $cfg"
grep -q "<boost_serialization" "$cfg" || fail "$cfg is not an archive"
mode=$(stat -c %a "$XDG_DATA_HOME/Corvane/GM")
[ "$mode" = "700" ] || fail "data folder mode $mode, expected 700"

# Second run: a copy started meanwhile leaves the file as it was.
before=$(md5sum <"$cfg")
start_first
second_copy
[ "$(md5sum <"$cfg")" = "$before" ] || fail "the second copy changed $cfg"
stop_first

# Without game.ini beside the executable the launcher refuses with -1.
mkdir -p "$root/bare"
cp "$game" "$root/bare/MonsterHotel"
"$root/bare/MonsterHotel" -null_renderer >"$root/bare.log" 2>&1
rc=$?
[ "$rc" -eq 255 ] || fail "without game.ini the exit code was $rc"
grep -q "Game data files were corrupted. Please reinstall the game." "$root/bare.log" || fail "no launcher message: $(cat "$root/bare.log")"
echo "PASS"
