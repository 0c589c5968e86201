#!/usr/bin/env bash
# Purchases that stay bought, under X with real mouse events: a new player
# (a fresh profile, only the first night open) starts a new game from the
# main menu and wins the first three nights
# of the first hotel, each played by play_shift.py and each led on by the
# results' Continue. The boarding house the first night's stars open sells
# the upright piano for them (a click on its item, one on its first level);
# the upgrade shop the next briefing opens sells the running shoes for the
# first night's points. The fourth night is begun, and a few seconds into
# it the game is killed with SIGKILL. Started again, the map finds in the
# stored profile the piano, the shoes, the stars and the points exactly as
# they were when the fourth night began. The screenshot of the boarding
# house with the piano bought stays beside the game as
# PurchasesKeptTest-bought.ppm, the play's logs as PurchasesKeptTest-<n>.log.
# Without a display it runs itself under xvfb-run; without either it skips
# (exit code 77).
# Usage: PurchasesKeptTest.sh <game> <hotel-shift game>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_harness.sh"

harness_x_test "$0" "$@"

button_point() { read -r _ _ x y <<<"$found"; }

piano_bought=0
shoes_bought=0

# The upgrade shop over a briefing: the running shoes once, when the points
# buy them, then Back.
shop() {
  local back_x back_y
  harness_await "button BackButton"
  read -r _ _ back_x back_y <<<"$found"
  if [ "$shoes_bought" = 0 ]; then
    harness_await "upgrade points"
    local shoes=""
    while harness_await "" && [ "$found" != "upgrade listed" ]; do
      case "$found" in "button CharacterPlayer "*) shoes=$found ;; esac
    done
    if [ -n "$shoes" ]; then
      found=$shoes
      button_point
      harness_click_until "$x" "$y" "upgrade points"
      shoes_bought=1
    fi
  fi
  harness_click_until "$back_x" "$back_y" "closed ID_UPGRADE_DIALOG"
}

# From the briefing to play: Start, then the shop when it opens.
begin_night() {
  harness_await "button StartButton"
  button_point
  harness_click_until "$x" "$y" "hotel state "
  while [ "$found" != "hotel state 2" ]; do
    harness_await ""
    case "$found" in
      "menu ID_UPGRADE_DIALOG"*) shop ;;
    esac
  done
  harness_await "profile points"
}

# The boarding house: the piano's first level, once, then Play.
boarding_house() {
  local play_x play_y
  harness_await "button PlayButton"
  read -r _ _ play_x play_y <<<"$found"
  if [ "$piano_bought" = 0 ]; then
    harness_await "button ItemPianoButton"
    button_point
    harness_click_until "$x" "$y" "button ItemPianoKind00Button"
    button_point
    harness_click_until "$x" "$y" "boarding house stars"
    case "$found" in
      *" piano 0") ;;
      *) fail "the piano's first level was not bought: $found" ;;
    esac
    piano_bought=1
    harness_hover 20 300
    sleep 1
    harness_screenshot "$shots/PurchasesKeptTest-bought.ppm"
  fi
  harness_click_until "$play_x" "$play_y" "menu ID_HOTEL_GAME"
}

SDL_VIDEODRIVER=x11 harness_start
harness_await "menu ID_SELECT_LEVEL"
harness_await "profile points"
[ "$found" = "profile points 0 stars 0 piano -1 shoes -1" ] || fail "a new player's profile holds $found"
harness_await "button Stage00Button"
read -r _ _ stage_x stage_y <<<"$found"
# New Game on the main menu, as a player starts; the map comes back.
harness_await "button BackButton"
button_point
harness_click_until "$x" "$y" "menu ID_MAIN"
harness_await "button NewGameButton"
button_point
harness_click_until "$x" "$y" "map points"
harness_click_until "$stage_x" "$stage_y" "menu "
if [ "$found" = "menu ID_CUTSCENE" ]; then
  harness_press Escape
  harness_await "menu ID_HOTEL_GAME"
fi
harness_await "menu ID_BREIFING"
for night in 1 2 3; do
  begin_night
  window=$(harness_game_window)
  [ -n "$window" ] || fail "the game's window is gone"
  played=$(python3 "$here/play_shift.py" "$window" "$shots/PurchasesKeptTest-busy.ppm" 400 \
    "$shots/PurchasesKeptTest-$night.log" <&3) || fail "night $night: $played; log: $(cat "$root/game.log")"
  won=$(sed -n 's/^results won //p' <<<"$played")
  [ "$won" = 1 ] || fail "night $night was not won: $played"
  found=$(grep '^button ContinueButton' <<<"$played")
  button_point
  harness_click_until "$x" "$y" "menu "
  if [ "$found" = "menu ID_CUTSCENE" ]; then
    harness_press Escape
    harness_await "menu "
  fi
  if [ "$found" = "menu ID_BOARDING_HOUSE_GAME" ]; then
    boarding_house
  fi
  harness_await "menu ID_BREIFING"
done
[ "$piano_bought" = 1 ] || fail "three nights won and the boarding house never came"
[ "$shoes_bought" = 1 ] || fail "three nights won and the shop never sold the running shoes"

# The fourth night, killed a few seconds in.
begin_night
expected=$found
case "$expected" in
  *" piano 0 shoes 0") ;;
  *) fail "the purchases are not in the profile when the fourth night begins: $expected" ;;
esac
harness_await "hotel time"
harness_await "hotel time"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=""
exec 3<&-

harness_start
harness_await "profile points"
[ "$found" = "$expected" ] || fail "after SIGKILL the profile holds \"$found\", not \"$expected\""
harness_stop
echo "PASS: three nights won, the piano and the running shoes bought; after SIGKILL mid-night the profile still holds ${expected#profile }"
