#!/usr/bin/env bash
# Starts the game on an X display of exactly 1024x768, so that its full
# screen is the game's own size, and takes screenshots while it runs: each
# of the intro's first two slides must be seen whole, matching the slide's
# picture as the game data holds it (the emblem centred on black, the
# hotel filling the screen), and then the main menu, whose title
# background shows under the shade of the new player's dialog (a fresh
# profile folder has no player yet), all within a small tolerance for the
# renderer's filtering; there it presents frames paced to the display;
# SIGTERM then ends the game with 0. Without a display it runs itself under
# xvfb-run; without either it skips (exit code 77).
# Usage: IntroPictureTest.sh <game>
set -u
skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ -z "${KIT_INTRO_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null 2>&1 || skip "no xvfb-run"
  export KIT_INTRO_XVFB=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
for tool in import convert python3; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

game="$1"
root=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$root"
}
trap cleanup EXIT
export XDG_DATA_HOME="$root/xdg"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
images="$(cd "$(dirname "$game")" && pwd)/dataGM/Game/images"

# The expected frames: each slide's picture centred on a black screen.
convert -size 1024x768 xc:black "$images/intro_emblem.png" -gravity center -composite \
  -depth 8 "ppm:$root/emblem.ppm" || fail "cannot compose the emblem's frame"
convert -size 1024x768 xc:black "$images/intro_hotel.png" -gravity center -composite \
  -depth 8 "ppm:$root/hotel.ppm" || fail "cannot compose the hotel's frame"
# The main menu's background under the dialog shade (12, 6, 20 at 150/255).
convert "$images/title_background.png" \( -size 1024x768 "xc:rgba(12,6,20,0.5882)" \) \
  -composite -depth 8 "ppm:$root/menu.ppm" || fail "cannot compose the main menu's frame"

(cd "$(dirname "$game")" && KIT_PRESENT_COUNT_FILE="$root/presents" exec "./$(basename "$game")") \
  >"$root/game.log" 2>&1 &
pid=$!

# Screenshots until each expected frame has been matched, for at most 40 s.
python3 - "$root" <<'PY' || fail "$(cat "$root/game.log")"
import subprocess, sys, time

root = sys.argv[1]

def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = data.split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]

# Where each frame is compared: the whole screen for the slides; for the
# main menu the left of the sky and ground, beside the dialog and clear of
# the menu's animations.
REGIONS = {"emblem": (0, 0, 1024, 768), "hotel": (0, 0, 1024, 768), "menu": (0, 400, 220, 600)}


def close_to(shot, expected, region):
    """Mean difference under 6 per channel, and 98% of the bytes within 32."""
    left, top, right, bottom = region
    total = 0
    near = 0
    count = 0
    # Every third row and column keeps the check quick and spread out.
    for y in range(top, bottom, 3):
        for x in range(left, right, 3):
            i = (y * 1024 + x) * 3
            for c in range(3):
                d = abs(shot[i + c] - expected[i + c])
                total += d
                near += d <= 32
                count += 1
    return total / count < 6 and near / count > 0.98

expected = {name: read_ppm(f"{root}/{name}.ppm")[2] for name in ("emblem", "hotel", "menu")}
seen = set()
deadline = time.time() + 60
while time.time() < deadline and len(seen) < len(expected):
    shot = f"{root}/shot.ppm"
    if subprocess.run(["import", "-window", "root", "-depth", "8", f"ppm:{shot}"],
                      stderr=subprocess.DEVNULL).returncode != 0:
        time.sleep(0.1)
        continue
    w, h, pixels = read_ppm(shot)
    if (w, h) != (1024, 768) or len(pixels) < len(expected["emblem"]):
        continue
    for name, picture in expected.items():
        # The main menu counts only after the slides, in the intro's order.
        if name == "menu" and not {"emblem", "hotel"} <= seen:
            continue
        if name not in seen and close_to(pixels, picture, REGIONS[name]):
            seen.add(name)
            print(f"seen: {name}")
missing = sorted(set(expected) - seen)
if missing:
    sys.exit("FAIL: never saw " + ", ".join(missing))
PY
# On the main menu, presents are paced to the display (Xvfb reports no
# refresh rate: 60 Hz): frames keep coming, and in two seconds no more than
# two seconds' worth.
first=$(cat "$root/presents" 2>/dev/null)
sleep 2
second=$(cat "$root/presents" 2>/dev/null)
[ -n "$first" ] && [ -n "$second" ] || fail "no present count in $root/presents: $(cat "$root/game.log")"
shown=$((second - first))
[ "$shown" -gt 0 ] || fail "no frame presented in 2 s on the main menu"
[ "$shown" -le 130 ] || fail "$shown frames presented in 2 s: the presents are not paced"
kill -TERM "$pid"
wait "$pid"
rc=$?
pid=""
[ "$rc" -eq 0 ] || fail "the game exited $rc on SIGTERM: $(cat "$root/game.log")"
echo "PASS"
