#!/usr/bin/env bash
# Alt+Enter out of full screen and back under a window manager on an X
# display, with real key events: the game starts full screen (no settings
# stored), shows its main menu over the whole screen, Alt+Enter puts it in
# a 1024x768 window, a second Alt+Enter brings it back over the whole
# screen, where it must still draw the menu and still be shown, not
# minimised behind a black desktop. The window manager is openbox; without
# it, or without a display and xvfb-run, the test skips (exit code 77).
# The screenshots stay beside the game as FullscreenToggleTest-*.ppm.
# Usage: FullscreenToggleTest.sh <game> <menu-click game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_under_x "$0" "$@"
harness_require xdotool xwininfo xprop import python3 openbox
harness_init "$1" "$2"
shots=$(cd "$(dirname "$1")" && pwd)

wm=
trap 'kill "$wm" 2>/dev/null; harness_cleanup' EXIT
# The game must start under a window manager that already runs: one that
# takes over a shown full-screen window moves the focus away from it, and a
# full-screen game that loses the focus is minimised, as it should be. On a
# loaded machine openbox takes a while to claim the screen, and one that
# gave up on the way is started again.
for _ in $(seq 240); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  if [ -z "$wm" ] || ! kill -0 "$wm" 2>/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
  fi
  sleep 0.5
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"
sleep 1

# The game's window by the process that made it.
game_window() { xdotool search --pid "$pid" 2>/dev/null | tail -1; }

# Alt+Enter as the keyboard gives it, to the focused game window.
toggle() {
  local window
  window=$(game_window)
  [ -n "$window" ] || fail "the game's window is gone"
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --clearmodifiers alt+Return
  sleep 3
}

shoot_screen() { timeout 10 import -window root -depth 8 "ppm:$1" || fail "no screenshot $1"; }

SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_MAIN"
sleep 2
shoot_screen "$shots/FullscreenToggleTest-full.ppm"
toggle
harness_screenshot "$shots/FullscreenToggleTest-window.ppm"
toggle
shoot_screen "$shots/FullscreenToggleTest-full-again.ppm"
state=$(xwininfo -id "$(game_window)" 2>/dev/null | awk '/Map State:/ {print $3}')
harness_stop
[ "$state" = "IsViewable" ] || fail "the game's window is not shown after the second Alt+Enter (map state ${state:-none})"

# Each full-screen picture is the menu over the whole screen (most of it
# lit, not the desktop's black); the window holds the menu at its own size.
python3 - "$shots"/FullscreenToggleTest-full.ppm "$shots"/FullscreenToggleTest-window.ppm \
  "$shots"/FullscreenToggleTest-full-again.ppm <<'PY' || exit 1
import os
import sys

sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import read_any as read


def lit_share(pixels):
    lit = sum(1 for i in range(0, len(pixels), 3) if sum(pixels[i:i + 3]) > 60)
    return lit / (len(pixels) // 3)


for path, size in zip(sys.argv[1:], [(1280, 1024), (1024, 768), (1280, 1024)]):
    w, h, pixels = read(path)
    if (w, h) != size:
        sys.exit("FAIL: %s is %dx%d, not %dx%d" % (path, w, h, *size))
    share = lit_share(pixels)
    if share < 0.5:
        sys.exit("FAIL: %s is dark: %.0f%% of it lit" % (path, share * 100))
PY
echo "PASS: full screen, windowed and full screen again, the menu drawn each time"
