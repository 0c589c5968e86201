#!/usr/bin/env bash
# Starts the game's start-up on an X display with no renderer word, kept
# running by the stay-up program (the game itself ends once no screen is
# left), and takes a screenshot of its window: it must name Direct3D 9 as
# its renderer, show a 1024x768 window in windowed mode, and the cleared
# frame's black in it; SIGTERM then ends it with 0. Without a display it
# runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: GameWindowPictureTest.sh <game> <stay-up game>
set -u
game="$1"
stayup="$2"
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null 2>&1 || skip "no X display and no xvfb-run"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
for tool in import xwininfo python3; do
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
# The X11 driver's system libraries keep allocations until exit that the
# leak checker of a sanitizer build would count against the game.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cfg="$XDG_DATA_HOME/Corvane/GM/globalcfg.xml"

# The start-up reads its data beside the executable: the stay-up program
# runs from a folder that holds the game's.
gamedir=$(cd "$(dirname "$game")" && pwd)
mkdir "$root/game"
for entry in "$gamedir"/*; do
  [ "$entry" -ef "$game" ] || ln -s "$entry" "$root/game/"
done
cp "$stayup" "$root/game/"
run="$root/game/$(basename "$stayup")"

# Starts the stay-up program ($pid) with its standard output on fd 3 and
# waits for its "running" line.
start_running() {
  rm -f "$root/pipe"
  mkfifo "$root/pipe"
  "$run" "$@" >"$root/pipe" 2>"$root/game.log" &
  pid=$!
  exec 3<"$root/pipe"
  local line
  while IFS= read -r -t 120 line <&3; do
    [ "$line" = "running" ] && return 0
  done
  fail "the game never ran a frame: $(cat "$root/game.log")"
}

# Ends it with SIGTERM; it must leave with 0.
stop_running() {
  kill -TERM "$pid"
  wait "$pid"
  local rc=$?
  pid=""
  exec 3<&-
  [ "$rc" -eq 0 ] || fail "the game exited $rc on SIGTERM: $(cat "$root/game.log")"
}

# A first run off screen writes the settings; they are then set to windowed
# so that the window keeps the game's own size whatever the display's.
SDL_VIDEODRIVER=offscreen start_running
stop_running
[ -f "$cfg" ] || fail "no settings written by the first run: $(cat "$root/game.log")"
python3 - "$cfg" <<'PY' || fail "no 1.ScreenMode in $cfg"
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8", newline="").read()
new, count = re.subn(r"(<first>1\.ScreenMode</first>\s*<second>)\d+(</second>)", r"\g<1>0\g<2>", text)
open(path, "w", encoding="utf-8", newline="").write(new)
sys.exit(0 if count else 1)
PY

SDL_VIDEODRIVER=x11 start_running
# The window may still be settling (shown, placed) after the first frame:
# look for it again until a screenshot of it can be taken.
window=""
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/ 1024x768\+/ {print $1; exit}')
  if [ -n "$window" ] && timeout 20 import -window "$window" -depth 8 "ppm:$root/shot.ppm" 2>"$root/import.log"; then
    break
  fi
  window=""
  sleep 0.1
done
[ -n "$window" ] || fail "no screenshot of a 1024x768 window in 10 s: $(cat "$root/import.log" 2>/dev/null) $(xwininfo -root -tree 2>&1 | head -20)"
stop_running
grep -q "^Renderer: Direct3D 9$" "$root/game.log" || fail "the game did not choose Direct3D 9: $(cat "$root/game.log")"
python3 - "$root/shot.ppm" <<'PY' || exit 1
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    if data[pos:pos + 1] == b"#":
        pos = data.index(b"\n", pos)
        continue
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
pos += 1
if fields[0] != b"P6" or int(fields[3]) != 255:
    sys.exit("FAIL: the screenshot is not an 8-bit PPM")
width, height = int(fields[1]), int(fields[2])
if (width, height) != (1024, 768):
    sys.exit(f"FAIL: the window is {width}x{height}, expected 1024x768")
pixels = data[pos:pos + width * height * 3]
black = sum(1 for i in range(0, len(pixels), 3) if pixels[i:i + 3] == b"\0\0\0")
share = black / (width * height)
# The frame is cleared to black before the start-up screen draws on it.
if share < 0.25:
    sys.exit(f"FAIL: only {share:.0%} of the window shows the cleared frame's black")
print(f"PASS: 1024x768 window, {share:.0%} black")
PY
