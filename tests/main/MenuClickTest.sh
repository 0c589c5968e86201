#!/usr/bin/env bash
# The main menu and the level map driven by a real mouse click: the game
# starts on an X display with its own screens and a stored player, a
# screenshot shows the main menu as drawn, a click with xdotool on New Game
# must bring the level map to the top, a second screenshot shows the map,
# and SIGTERM then ends the game with 0. The screenshots stay beside the
# game as MenuClickTest-main.ppm and MenuClickTest-map.ppm. Without a
# display it runs itself under xvfb-run; without either it skips (exit
# code 77).
# Usage: MenuClickTest.sh <game> <menu-click game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

# A screenshot of the game's window once it has drawn for a second.
shoot() {
  sleep 1
  harness_screenshot "$1"
}

SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_MAIN"
harness_await "button "
read -r _ name x y <<<"$found"
shoot "$shots/MenuClickTest-main.ppm"
# The window may still be settling (mapped, placed, its mode set) after the
# first frame, so the window is looked up again and the click repeated
# until the level map comes up.
switched=""
for _ in $(seq 20); do
  window=$(harness_game_window)
  if [ -n "$window" ]; then
    # Move first, so the button is hovered, then press and release on it.
    xdotool mousemove --window "$window" "$x" "$y" 2>/dev/null
    sleep 0.3
    xdotool mousemove --window "$window" "$((x + 1))" "$y" click 1 2>/dev/null
    if IFS= read -r -t 3 line <&3; then
      seen="$seen | $line"
      case "$line" in "menu ID_SELECT_LEVEL"*) switched=1; break ;; esac
    fi
  fi
  sleep 0.2
done
[ -n "$switched" ] || fail "no switch to the level map after:$seen; log: $(cat "$root/game.log")"
shoot "$shots/MenuClickTest-map.ppm"
harness_stop
# Each picture shows its own screen: the title's dusk sky behind the main
# menu, the map's hills and the gold rim of its stage strip.
python3 - "$shots/MenuClickTest-main.ppm" "$shots/MenuClickTest-map.ppm" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, near, read

main, level_map = read(sys.argv[1]), read(sys.argv[2])
t = 300 / 767.0
sky = (int(40 + 60 * t), int(20 + 30 * t), int(70 + 40 * t))
if not near(at(main, 100, 300), sky):
    sys.exit("FAIL: the main menu shows %s at (100, 300), not the title's sky %s" % (at(main, 100, 300), sky))
if not near(at(level_map, 100, 400), (28, 42, 38)):
    sys.exit("FAIL: the level map shows %s at (100, 400), not its hills" % (at(level_map, 100, 400),))
if not near(at(level_map, 40, 591), (214, 170, 86)):
    sys.exit("FAIL: the level map shows %s at (40, 591), not its strip's gold rim" % (at(level_map, 40, 591),))
step = 3 * 97
differ = sum(1 for i in range(0, len(main), step) if main[i:i + 3] != level_map[i:i + 3])
if differ < len(main) // step // 2:
    sys.exit("FAIL: the two screenshots hardly differ")
PY
echo "PASS: a click on $name at ($x, $y) switched from the main menu to the level map"
