#!/usr/bin/env bash
# The built game, started headless as a player starts it, each case in a
# data folder of its own:
#  - it runs its start-up and stays on its menus until SIGTERM ends it with
#    0, leaving globalcfg.xml as an archive in a folder of the user's own;
#  - while another copy holds the single-instance guard it exits at once
#    with 0, tells that copy, and writes no settings;
#  - kept running, it shuts down in order on SIGTERM, exits 0 and writes
#    its settings;
#  - without game.ini beside it, it refuses with the launcher's message;
#  - without its Game.pak, or with a damaged one, it names the archive and
#    says that the game's data is missing or damaged, and exits 1;
#  - with no display at all it says so and exits 1 instead of running
#    unseen.
# Programs in the background write their status lines to a pipe the test
# reads, so every wait is for an event, with a time limit.
# Usage: GameRunTest.sh <game> <instance holder> <stay-up game>
set -u
game="$1"
holder="$2"
stayup="$3"
root=$(mktemp -d)
bg=""
cleanup() {
  exec 3<&- 2>/dev/null
  [ -n "$bg" ] && kill -KILL "$bg" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Points the game at a fresh application-data home named $1.
use_home() {
  export XDG_DATA_HOME="$root/$1"
  folder="$XDG_DATA_HOME/Corvane/GM"
  cfg="$folder/globalcfg.xml"
}

# Starts "$@" in the background ($bg), its standard output on fd 3, its
# standard error in $log.
start_piped() {
  exec 3<&- 2>/dev/null
  rm -f "$root/pipe"
  mkfifo "$root/pipe"
  "$@" >"$root/pipe" 2>"$log" &
  bg=$!
  exec 3<"$root/pipe"
}

# Reads fd 3 until the line $1 comes; fails when the program ends or $2
# seconds pass without it.
await_line() {
  local line
  while IFS= read -r -t "$2" line <&3; do
    [ "$line" = "$1" ] && return 0
  done
  fail "$what: no \"$1\" line: $(cat "$log")"
}

# Waits (at most $1 seconds) until the background program has closed its
# output, i.e. ended, then reaps it; its exit code is left in $rc.
await_end() {
  local line status
  while :; do
    IFS= read -r -t "$1" line <&3
    status=$?
    [ "$status" -gt 128 ] && fail "$what: still running after $1 s: $(cat "$log")"
    [ "$status" -ne 0 ] && break
  done
  wait "$bg"
  rc=$?
  bg=""
}

# The settings file as the profile store writes it: the archive's header,
# CRLF line ends throughout, the window's screen-mode key.
check_settings() {
  [ -f "$cfg" ] || fail "$what: no $cfg"
  [ "$(head -n 2 "$cfg")" = $'<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>\r\n<!DOCTYPE boost_serialization>\r' ] ||
    fail "$what: $cfg does not start as an archive: $(head -n 3 "$cfg")"
  sed -n 3p "$cfg" | grep -q '^<boost_serialization signature="serialization::archive" version="[0-9]*">'$'\r$' ||
    fail "$what: no archive signature in $cfg: $(sed -n 3p "$cfg")"
  [ "$(grep -c $'\r$' "$cfg")" = "$(wc -l <"$cfg")" ] || fail "$what: $cfg has lines without CRLF"
  [ "$(tail -n 1 "$cfg")" = $'</boost_serialization>\r' ] || fail "$what: $cfg is cut short"
  grep -q "<first>1.ScreenMode</first>" "$cfg" || fail "$what: 1.ScreenMode missing from $cfg"
  local mode
  mode=$(stat -c %a "$folder")
  [ "$mode" = "700" ] || fail "$what: data folder mode $mode, expected 700"
}

# A copy of the game while the holder has the guard: it must exit 0 at
# once, and the holder must hear of it.
second_copy() {
  log="$root/holder.log"
  start_piped "$holder" 60
  await_line holding 30
  timeout 60 "$game" -null_renderer >"$root/second.log" 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || fail "$what: the second copy exited $rc: $(cat "$root/second.log")"
  await_line notified 30
  await_end 30
  [ "$rc" -eq 0 ] || fail "$what: the holder exited $rc: $(cat "$log")"
}

# 1. The start-up runs through to the main menu, where the game stays until
# it is asked to end: still running some seconds after its renderer came
# up, it ends with 0 on SIGTERM.
what="start-up"
use_home first
log="$root/first.log"
start_piped "$game" -null_renderer
for _ in $(seq 600); do
  grep -q "^Renderer: null$" "$log" 2>/dev/null && break
  kill -0 "$bg" 2>/dev/null || fail "$what: the game ended during its start-up: $(cat "$log")"
  sleep 0.2
done
grep -q "^Renderer: null$" "$log" || fail "$what: no renderer after 120 s: $(cat "$log")"
sleep 5
kill -0 "$bg" 2>/dev/null || fail "$what: the game ended by itself instead of staying on its menu: $(cat "$log")"
kill -TERM "$bg"
await_end 60
[ "$rc" -eq 0 ] || fail "$what: the game exited $rc: $(cat "$log")"
check_settings
[ -e "$folder/NotifyGM.sock" ] && fail "$what: the single-instance socket was left behind"

# 2. A second copy leaves the first one's settings as they are: byte for
# byte when there are some, and writes none when there are none yet.
what="second copy over existing settings"
before=$(md5sum <"$cfg")
second_copy
[ "$(md5sum <"$cfg")" = "$before" ] || fail "$what: $cfg changed"

what="second copy in a fresh folder"
use_home fresh
second_copy
[ -e "$cfg" ] && fail "$what: $cfg was written"

# 3. SIGTERM ends a running game in order. The game is started from a
# folder of its own that holds its data (the start-up reads it beside the
# executable).
what="SIGTERM"
use_home signal
gamedir=$(cd "$(dirname "$game")" && pwd)
mkdir "$root/game"
for entry in "$gamedir"/*; do
  [ "$entry" -ef "$game" ] || ln -s "$entry" "$root/game/"
done
cp "$stayup" "$root/game/"
log="$root/stayup.log"
start_piped "$root/game/$(basename "$stayup")" -null_renderer
await_line running 120
# Whatever the start-up wrote goes: what is there afterwards is the
# shut-down's.
rm -f "$cfg"
kill -TERM "$bg"
await_end 60
[ "$rc" -eq 0 ] || fail "$what: the game exited $rc: $(cat "$log")"
check_settings
[ -e "$folder/NotifyGM.sock" ] && fail "$what: the single-instance socket was left behind"

# 4. Without game.ini beside the executable the launcher refuses with -1.
what="no game.ini"
use_home bare
mkdir -p "$root/bare"
cp "$game" "$root/bare/Gloamhall"
timeout 60 "$root/bare/Gloamhall" -null_renderer >"$root/bare.log" 2>&1
rc=$?
[ "$rc" -eq 255 ] || fail "$what: the exit code was $rc: $(cat "$root/bare.log")"
grep -q "Game data files were corrupted. Please reinstall the game." "$root/bare.log" ||
  fail "$what: no launcher message: $(cat "$root/bare.log")"
# 5. A missing or damaged Game.pak: the message names the archive and what
# that means for the player, not only the manifest the archive held.
for pak in missing damaged; do
  what="$pak Game.pak"
  use_home "pak-$pak"
  mkdir -p "$root/pak-$pak"
  cp "$game" "$root/pak-$pak/Gloamhall"
  cp "$gamedir/game.ini" "$gamedir/Url.xml" "$root/pak-$pak/"
  [ "$pak" = damaged ] && head -c 3000 /dev/urandom >"$root/pak-$pak/Game.pak"
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    timeout 60 "$root/pak-$pak/Gloamhall" -null_renderer >"$root/pak-$pak.log" 2>&1
  rc=$?
  [ "$rc" -eq 1 ] || fail "$what: the exit code was $rc: $(cat "$root/pak-$pak.log")"
  grep -q "The game's data is missing or damaged: Pak archive 'Game.pak'" "$root/pak-$pak.log" ||
    fail "$what: the message does not name the archive: $(cat "$root/pak-$pak.log")"
done

# 6. No display at all: no X or Wayland display named and no video driver
# asked for. The game says so and exits 1 at once, writing nothing.
what="no display"
use_home nodisplay
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  timeout 60 "$game" -null_renderer >"$root/nodisplay.log" 2>&1
rc=$?
[ "$rc" -eq 1 ] || fail "$what: the exit code was $rc: $(cat "$root/nodisplay.log")"
grep -q "^No display could be opened" "$root/nodisplay.log" ||
  fail "$what: no message: $(cat "$root/nodisplay.log")"
[ -e "$folder" ] && fail "$what: the data folder was made"
echo "PASS"
