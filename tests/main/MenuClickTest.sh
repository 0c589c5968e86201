#!/usr/bin/env bash
# The menu manager switched by a real mouse click: the two-menu game starts
# on an X display with its main menu, a click with xdotool on the menu's
# button that leads to the level map must bring the level map to the top,
# and SIGTERM then ends the game with 0. Without a display it runs itself
# under xvfb-run; without either it skips (exit code 77).
# Usage: MenuClickTest.sh <game> <menu-click game>
set -u
. "$(dirname "$0")/game_harness.sh"

if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null 2>&1 || skip "no X display and no xvfb-run"
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
for tool in xdotool xwininfo python3; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

harness_init "$1" "$2"
harness_make_windowed

SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_MAIN"
harness_await "button "
read -r _ name x y <<<"$found"
# The window may still be settling (mapped, placed, its mode set) after the
# first frame, so the window is looked up again and the click repeated
# until the level map comes up.
switched=""
for _ in $(seq 20); do
  window=$(xwininfo -root -tree 2>/dev/null | awk '/ 1024x768\+/ {print $1; exit}')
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
harness_stop
echo "PASS: a click on $name at ($x, $y) switched from the main menu to the level map"
