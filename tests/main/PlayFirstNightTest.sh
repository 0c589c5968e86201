#!/usr/bin/env bash
# A new player's first evening with the game, in one run under X with real
# mouse and key events, as a player would have it: a fresh profile folder,
# the intro's slides skipped with its Skip button, a name typed into the
# create-profile dialog and Normal chosen as the difficulty, New Game on
# the main menu, stage 0's token on the level map, the briefing's Start and
# No to the tutorial's question. play_shift.py then drags each guest from
# the reception onto a free room and serves what it asks until the results
# come: the goal must be won with more points than the goal, and the three
# guests served must have brought their rooms' three stars. Continue goes
# on through the boarding house, which they pay the first visit to (a
# screenshot of it, then its Play button), to the second stage,
# whose shift is lost on purpose: nobody is served, every guest is lost at
# the desks, and its results show the goal missed. Their Map button leads
# back to the map, which holds the first night's points with the second
# stage open; its token opens the second stage's briefing again. SIGTERM
# ends the game with 0, and the game started again shows the map from the
# saved profile. The screenshots stay beside the game as
# PlayFirstNightTest-busy.ppm (every room's guest asking), -results.ppm,
# -boarding.ppm and -lost.ppm, with the play's log (every status line and
# order) as PlayFirstNightTest.log.
# Without a display it runs itself under xvfb-run; without either it skips
# (exit code 77).
# Usage: PlayFirstNightTest.sh <game> <hotel-shift game>
set -u
here=$(cd "$(dirname "$0")" && pwd)
. "$here/game_harness.sh"

export KIT_TEST_FRESH_START=1
harness_x_test "$0" "$@"
goal=$(python3 - "$(dirname "$(readlink "$root/game/Game.pak")")/dataGM/Game/properties/level/Level_00.xml" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
print(re.search(r'name="Level00Cfg"[^>]*\sGoalPoints="(\d+)"', text).group(1))
PY
) || fail "no goal of stage 0"
[ -z "$(ls "$XDG_DATA_HOME/Corvane/GM" | grep -i profile_)" ] || fail "a profile before the player made one"

button_point() { read -r _ _ x y <<<"$found"; }

# With the briefing up: its Start, then No to a tutorial's question and
# Back out of the upgrade dialog a shift may open with, until play begins.
start_past_dialogs() {
  harness_await "button StartButton"
  button_point
  harness_click_until "$x" "$y" "hotel state "
  while [ "$found" != "hotel state 2" ]; do
    harness_await ""
    case "$found" in
      "button NoButton "* | "button BackButton "*)
        button_point
        harness_click_until "$x" "$y" "closed "
        ;;
    esac
  done
}

SDL_VIDEODRIVER=x11 harness_start
# The intro, a slide per click of Skip, until the main menu comes with the
# first profile's dialog over it.
harness_await "menu ID_INTRO"
harness_await "button SkipButton"
button_point
# The first profile's dialog over the main menu, then the difficulty.
harness_click_until "$x" "$y" "menu ID_CREATE_PROFILE"
harness_await "create profile ready"
window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null
xdotool type --delay 80 --window "$window" "Mira"
xdotool key --delay 80 --window "$window" Return
harness_await "menu ID_CHOOSE_DIFFICULTY_DIALOG"
harness_await "profile "
[ "$found" = "profile Mira" ] || fail "the typed name made the $found"
harness_await "button NormalButton"
button_point
harness_click_until "$x" "$y" "closed ID_CHOOSE_DIFFICULTY_DIALOG"
# The main menu, on top once the dialogs are gone.
harness_await "menu ID_MAIN"
harness_await "button NewGameButton"
button_point
harness_click_until "$x" "$y" "menu ID_SELECT_LEVEL"
harness_await "map points"
[ "$found" = "map points 0 unlocked 0" ] || fail "a new player's map shows $found"
harness_click_stage 00
# The briefing's Start asks whether the player wants the tutorial.
harness_await "menu ID_BREIFING"
start_past_dialogs
case "$seen" in
  *"menu ID_SKIP_TUTORIAL_DIALOG"*) ;;
  *) fail "a new player was not asked about the tutorial:$seen" ;;
esac

window=$(harness_game_window)
[ -n "$window" ] || fail "the game's window is gone"
rm -f "$shots/PlayFirstNightTest-busy.ppm"
played=$(python3 "$here/play_shift.py" "$window" "$shots/PlayFirstNightTest-busy.ppm" 200 \
  "$shots/PlayFirstNightTest.log" <&3) ||
  fail "$played; log: $(cat "$root/game.log")"
points=$(sed -n 's/^results points //p' <<<"$played")
won=$(sed -n 's/^results won //p' <<<"$played")
stars=$(sed -n 's/^results stars //p' <<<"$played")
[ "$won" = "1" ] && [ "$points" -gt "$goal" ] 2>/dev/null ||
  fail "the results show $points points (goal $goal), won $won"
[ -f "$shots/PlayFirstNightTest-busy.ppm" ] || fail "no screenshot of the busy shift"
sleep 0.5
harness_screenshot "$shots/PlayFirstNightTest-results.ppm"

# Continue goes on to the next stage, through the finished stage's closing
# cutscene if it has one (Escape skips it) and the boarding house.
found=$(grep '^button ContinueButton' <<<"$played")
button_point
harness_click_until "$x" "$y" "menu "
if [ "$found" = "menu ID_CUTSCENE" ]; then
  harness_press Escape
  harness_await "menu "
fi
visited=0
if [ "$found" = "menu ID_BOARDING_HOUSE_GAME" ]; then
  visited=1
  harness_await "button PlayButton"
  button_point
  sleep 1
  harness_screenshot "$shots/PlayFirstNightTest-boarding.ppm"
  harness_click_until "$x" "$y" "menu ID_HOTEL_GAME"
fi
# Each of the three guests served gave up its room's star: enough for a
# first visit.
[ "$stars" = 3 ] && [ "$visited" = 1 ] ||
  fail "$stars stars collected, and Continue led past the boarding house to $found"
# The second stage, lost: nobody is given a room.
start_past_dialogs
harness_await "results won" 240
[ "$found" = "results won 0" ] || fail "a night without service ended with $found"
harness_await "button MapButton"
button_point
sleep 0.5
harness_screenshot "$shots/PlayFirstNightTest-lost.ppm"
harness_click_until "$x" "$y" "map points"
[ "$found" = "map points $points unlocked 1" ] || fail "back on the map after $points points: $found"
harness_click_stage 01
harness_await "menu ID_BREIFING"
harness_stop
# The game started again opens on the map from the saved profile.
unset KIT_TEST_FRESH_START
harness_start
harness_await "map points"
[ "$found" = "map points $points unlocked 1" ] || fail "the saved profile shows $found after $points points"
harness_stop
echo "PASS: a new player Mira won stage 0 with $points points (goal $goal) and $stars stars, visited the boarding house, lost stage 1 and found the points banked and stage 1 open on the map"
