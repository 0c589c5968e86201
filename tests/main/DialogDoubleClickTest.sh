#!/usr/bin/env bash
# A double click that closes a dialog does not fall through to the menu
# beneath, with real mouse events on an X display: on the main menu a
# click on Settings opens its dialog; a double click on its Cancel button,
# which stands over the menu's Exit button, closes the dialog with its
# first click, and its second click must not open the exit dialog. The
# menu after it must look as it did before Settings (screenshots beside the
# game as DialogDoubleClickTest-*.ppm). Without a display it runs itself
# under xvfb-run; without either it skips (exit code 77).
# Usage: DialogDoubleClickTest.sh <game> <menu-click game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

# Game points of the layouts: the main menu's Settings button, and the
# settings dialog's Cancel button over the menu's Exit button.
settings_x=512 settings_y=486
cancel_x=590 cancel_y=644

SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_MAIN"
# The pointer off the buttons, so that none is shown hovered.
xdotool mousemove --window "$(harness_game_window)" 20 740 2>/dev/null
sleep 1.5
harness_screenshot "$shots/DialogDoubleClickTest-menu.ppm"
harness_click "$settings_x" "$settings_y"
sleep 1.5
harness_screenshot "$shots/DialogDoubleClickTest-settings.ppm"
window=$(harness_game_window)
xdotool mousemove --window "$window" "$cancel_x" "$cancel_y" 2>/dev/null
sleep 0.3
# Two clicks 120 ms apart: one double click to the desktop.
xdotool click --repeat 2 --delay 120 1 2>/dev/null
sleep 1.5
harness_screenshot "$shots/DialogDoubleClickTest-after.ppm"
harness_stop

# The menu's panel of buttons: the settings dialog covers it, and so would
# the exit dialog; after the double click it is the menu's again.
python3 - "$shots"/DialogDoubleClickTest-{menu,settings,after}.ppm <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, read

menu, settings, after = (read(path) for path in sys.argv[1:])
box = [(x, y) for y in range(300, 460, 2) for x in range(390, 636, 2)]


def changed(a, b):
    moved = sum(1 for x, y in box if sum(abs(p - q) for p, q in zip(at(a, x, y), at(b, x, y))) > 40)
    return moved / len(box)


if changed(menu, settings) < 0.2:
    sys.exit("FAIL: the settings dialog did not come up over the menu")
share = changed(menu, after)
if share > 0.02:
    sys.exit("FAIL: after the double click on Cancel the menu is covered (%.0f%% changed)" % (share * 100))
PY
echo "PASS: the double click closed the settings dialog and nothing opened beneath it"
