#!/usr/bin/env bash
# The menu manager switched by a real mouse click: the two-menu game starts
# on an X display with its main menu, a click with xdotool on the menu's
# button that leads to the level map must bring the level map to
# the top, and SIGTERM then ends the game with 0. Without a display it runs
# itself under xvfb-run; without either it skips (exit code 77).
# Usage: MenuClickTest.sh <game> <menu-click game>
set -u
game="$1"
clicker="$2"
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
cfg="$XDG_DATA_HOME/Corvane/GM/globalcfg.xml"
seen=""

# The game reads its data beside the executable.
gamedir=$(cd "$(dirname "$game")" && pwd)
mkdir "$root/game"
for entry in "$gamedir"/*; do
  [ "$entry" -ef "$game" ] || ln -s "$entry" "$root/game/"
done
cp "$clicker" "$root/game/"
run="$root/game/$(basename "$clicker")"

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
# so that the window keeps the game's own size and game points are window
# points.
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
await "menu ID_MAIN"
await "button "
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
stop
echo "PASS: a click on $name at ($x, $y) switched from the main menu to the level map"
