#!/usr/bin/env bash
# A name typed with real key events: the game comes up on an X display with
# the create-profile dialog over its main menu, xdotool types a name and
# Enter into the window, and the profile must then be current and its file
# written with that name; SIGTERM ends the game with 0. Without a display it
# runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: CreateProfileTypingTest.sh <game> <typing game>
set -u
game="$1"
typer="$2"
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null 2>&1 || skip "no X display and no xvfb-run"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
for tool in xdotool xwininfo python3; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

root=$(mktemp -d)
pid=""
cleanup() {
  exec 3<&- 2>/dev/null
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
export XDG_DATA_HOME="$root/xdg"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
folder="$XDG_DATA_HOME/Corvane/GM"
cfg="$folder/globalcfg.xml"
seen=""

# The game reads its data beside the executable.
gamedir=$(cd "$(dirname "$game")" && pwd)
mkdir "$root/game"
for entry in "$gamedir"/*; do
  [ "$entry" -ef "$game" ] || ln -s "$entry" "$root/game/"
done
cp "$typer" "$root/game/"
run="$root/game/$(basename "$typer")"

start() {
  rm -f "$root/pipe"
  mkfifo "$root/pipe"
  "$run" >"$root/pipe" 2>"$root/game.log" &
  pid=$!
  exec 3<"$root/pipe"
}
# Reads lines until one starts with $1; it is left in $found.
await() {
  local line
  while IFS= read -r -t 30 line <&3; do
    seen="$seen | $line"
    case "$line" in "$1"*) found="$line"; return 0 ;; esac
  done
  fail "no \"$1\" line after:$seen; log: $(cat "$root/game.log")"
}
stop() {
  kill -TERM "$pid"
  wait "$pid"
  local rc=$?
  pid=""
  exec 3<&-
  [ "$rc" -eq 0 ] || fail "the game exited $rc on SIGTERM: $(cat "$root/game.log")"
}

# A first run off screen writes the settings; they are then set to windowed
# so that the window keeps the game's own size.
SDL_VIDEODRIVER=offscreen start
await "running"
stop
python3 - "$cfg" <<'PY' || fail "no 1.ScreenMode in $cfg"
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8", newline="").read()
new, count = re.subn(r"(<first>1\.ScreenMode</first>\s*<second>)\d+(</second>)", r"\g<1>0\g<2>", text)
open(path, "w", encoding="utf-8", newline="").write(new)
sys.exit(0 if count else 1)
PY

SDL_VIDEODRIVER=x11 start
await "ready "
# The window may still be settling after its first frame: it is looked up
# again and given the keyboard before the keys go to it.
window=""
for _ in $(seq 20); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/ 1024x768\+/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no game window"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool type --delay 80 --window "$window" "Mira"
xdotool key --delay 80 --window "$window" Return
await "profile Mira"
stop

python3 - "$folder" <<'PY' || fail "no profile file named Mira in $folder: $(ls "$folder")"
import os, sys
folder = sys.argv[1]
data = open(os.path.join(folder, "Profile_01.xml"), "rb").read()
for encoding in ("utf-8", "utf-16"):
    try:
        if "Mira" in data.decode(encoding):
            sys.exit(0)
    except UnicodeDecodeError:
        pass
sys.exit(1)
PY
echo "PASS: the name typed into the create-profile dialog made the profile Mira and its file"
