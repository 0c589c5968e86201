#!/usr/bin/env bash
# A name typed with real key events: the game comes up on an X display with
# the create-profile dialog over its main menu, xdotool types a name with
# letters beyond ASCII ("Zoë Łu") and Enter into the window, and the
# profile must then be current and its file written with that name; SIGTERM ends the game with 0. Without a display it
# runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: CreateProfileTypingTest.sh <game> <typing game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"
folder="$XDG_DATA_HOME/Corvane/GM"

SDL_VIDEODRIVER=x11 harness_start
harness_await "ready "
# The window may still be settling after its first frame: it is looked up
# again and given the keyboard before the keys go to it.
window=""
for _ in $(seq 20); do
  window=$(harness_game_window)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no game window"
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
xdotool type --delay 80 --window "$window" "Zoë Łu"
xdotool key --delay 80 --window "$window" Return
harness_await "profile Zoë Łu"
harness_stop

python3 - "$folder" <<'PY' || fail "no profile file named Zoë Łu in $folder: $(ls "$folder")"
import os, sys
folder = sys.argv[1]
data = open(os.path.join(folder, "Profile_01.xml"), "rb").read()
for encoding in ("utf-8", "utf-16"):
    try:
        if "Zo\u00eb \u0141u" in data.decode(encoding):
            sys.exit(0)
    except UnicodeDecodeError:
        pass
sys.exit(1)
PY
echo "PASS: the name typed into the create-profile dialog made the profile Zoë Łu and its file"
