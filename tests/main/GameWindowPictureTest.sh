#!/usr/bin/env bash
# Starts the game's start-up on an X display with no renderer word, kept
# running by the stay-up program (the game itself ends once no screen is
# left), and takes a screenshot of its window: it must name Direct3D 9 as
# its renderer, show a 1024x768 window in windowed mode, and the cleared
# frame's black in it; SIGTERM then ends it with 0. Without a display it
# runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: GameWindowPictureTest.sh <game> <stay-up game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

SDL_VIDEODRIVER=x11 harness_start
harness_await "running"
harness_screenshot "$root/shot.ppm"
harness_stop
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
