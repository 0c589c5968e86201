#!/usr/bin/env bash
# The boarding house under X with real mouse events: the game starts in the
# boarding house as after a stage of a new game, with a stored player
# holding 20 stars. The mouse over the piano's item opens its hint panel
# (a screenshot shows it above the shelf); a click opens the item's levels,
# a click on the first level buys it: the stars fall by its price (3) and
# the piano stands on the terrace (a screenshot shows it, the mouse away).
# A visitor strolls onto the lawn.
# Play then leads on to the next shift's hotel screen. SIGTERM ends the
# game with 0. The screenshots stay beside the game as
# BoardingHouseTest-before.ppm, -hint.ppm and -bought.ppm. Without a display
# it runs itself under xvfb-run; without either it skips (exit code 77).
# Usage: BoardingHouseTest.sh <game> <boarding-house game>
set -u
. "$(dirname "$0")/game_harness.sh"

harness_x_test "$0" "$@"

SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_BOARDING_HOUSE_GAME"
harness_await "stars 20"
harness_await "button ItemPianoButton"
read -r _ _ item_x item_y <<<"$found"
harness_await "button PlayButton"
read -r _ _ play_x play_y <<<"$found"
harness_hover 20 300
sleep 1
harness_screenshot "$shots/BoardingHouseTest-before.ppm"

harness_hover "$item_x" "$item_y"
sleep 1
harness_screenshot "$shots/BoardingHouseTest-hint.ppm"
harness_click_until "$item_x" "$item_y" "state 3"
harness_await "button ItemPianoKind00Button"
read -r _ _ tab_x tab_y <<<"$found"
harness_click_until "$tab_x" "$tab_y" "stars 17"
harness_await "state 2"
harness_await "piano level 0"
harness_hover 20 300
sleep 1
harness_screenshot "$shots/BoardingHouseTest-bought.ppm"

# A visitor comes on stage within its first wait of up to 20 s.
case "$seen" in
  *"visitors on stage 1"*) ;;
  *) harness_await "visitors on stage 1" ;;
esac

harness_click_until "$play_x" "$play_y" "menu ID_HOTEL_GAME"
harness_stop

# The piano's lacquer on the terrace only once it is bought; the hint's
# card above the shelf while the mouse is over the piano's item.
python3 - "$shots/BoardingHouseTest-before.ppm" "$shots/BoardingHouseTest-hint.ppm" \
  "$shots/BoardingHouseTest-bought.ppm" <<'PY' || exit 1
import os, sys
sys.path.insert(0, os.environ["KIT_MAIN_TESTS"])
from ppm_pixels import at, near, read

before, hint, bought = (read(path) for path in sys.argv[1:4])
piano, card = (285, 425), (260, 600)
checks = [
    (bought, piano, (74, 42, 58), True, "the bought piano on the terrace"),
    (before, piano, (74, 42, 58), False, "no piano before it is bought"),
    (hint, card, (58, 36, 74), True, "the hint's card above the shelf"),
    (before, card, (58, 36, 74), False, "no hint while the mouse is away"),
]
failed = False
for picture, point, colour, wanted, what in checks:
    if near(at(picture, *point), colour) != wanted:
        print("FAIL: %s: %s at %s" % (what, at(picture, *point), point))
        failed = True
sys.exit(1 if failed else 0)
PY
echo "PASS"
