#!/usr/bin/env bash
# Starts the built game on an X display with no renderer word and takes a
# screenshot of its window: the game must name Direct3D 9 as its renderer,
# show a 1024x768 window in windowed mode, and the cleared frame's black in
# it. Without a display it runs itself under xvfb-run;
# without either it skips (exit code 77).
set -u
game="$1"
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
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
export XDG_DATA_HOME="$root/xdg"
export SDL_AUDIODRIVER=dummy
# The X11 driver's system libraries keep allocations until exit that the
# leak checker of a sanitizer build would count against the game.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cfg="$XDG_DATA_HOME/Corvane/GM/globalcfg.xml"

# A first run off screen writes the settings; they are then set to windowed
# so that the window keeps the game's own size whatever the display's.
SDL_VIDEODRIVER=offscreen "$game" >"$root/first.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  [ -f "$cfg" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -TERM "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=""
[ -f "$cfg" ] || fail "no settings written by the first run: $(cat "$root/first.log")"
python3 - "$cfg" <<'PY' || fail "no 1.ScreenMode in $cfg"
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
new, count = re.subn(r"(<first>1\.ScreenMode</first>\s*<second>)\d+(</second>)", r"\g<1>0\g<2>", text)
open(path, "w", encoding="utf-8").write(new)
sys.exit(0 if count else 1)
PY

# The game leaves by itself once no screen is left after the start-up
# loading, so the window is taken as soon as it shows.
ended() {
  wait "$pid"
  local rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "the game exited $rc on the X display: $(cat "$root/game.log")"
  skip "the game ended by itself before its window could be seen: $(cat "$root/game.log")"
}
SDL_VIDEODRIVER=x11 "$game" >"$root/game.log" 2>&1 &
pid=$!
window=""
for _ in $(seq 300); do
  kill -0 "$pid" 2>/dev/null || ended
  window=$(xwininfo -root -tree 2>/dev/null | awk '/ 1024x768\+/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "no 1024x768 window appeared in 15 s: $(xwininfo -root -tree 2>&1 | head -20)"
# The game is held still so that the window stays while it is taken.
kill -STOP "$pid" 2>/dev/null || ended
if ! xwininfo -id "$window" >/dev/null 2>&1; then
  kill -CONT "$pid" 2>/dev/null
  skip "the game closed its window before it could be seen: $(cat "$root/game.log")"
fi
timeout 20 import -window "$window" -depth 8 "ppm:$root/shot.ppm" 2>/dev/null
taken=$?
kill -CONT "$pid" 2>/dev/null
[ "$taken" -eq 0 ] || fail "no screenshot of window $window"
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
