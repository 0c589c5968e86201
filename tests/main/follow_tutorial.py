"""Plays the first night the way a newcomer does: follows the tutorial's
steps in order, one action at a time with a pause between actions, then
serves the rest of the night at the same pace.

The driver knows the level file's layout (the tutorial's steps and what
each waits for, read from the level file) and what the screen shows (the
shift game's status lines: where the guests wait, the rooms, the plates,
the luggage on the rack, the Next button), but not the guests' hidden
state. For each step it waits for what the step's text points at, then
does exactly that: Next, the drag onto the room it names, the bag on the
rack, the shelf or the room; the game's own steps (a guest let in, a
request shown) it only waits for. A screenshot of each step is kept as
<prefix>-step<NN>.ppm. Once the tutorial is over the plain driver of
play_shift.py plays on, its clicks held to the same pace and one order at
a time.

Ends as play_shift.py does: the results' lines printed, exit 0; exit 1
without results.

Usage: follow_tutorial.py <window id> <level file> <screenshot prefix>
                          <seconds> <log> <<&3
"""

import re
import subprocess
import sys
import time

import play_shift as ps

PACE = 1.5
# How long a step may stay up after its action before it is tried again.
RETRY_AFTER = 8.0


def read_steps(level_file):
    """The used steps of the first stage's tutorial, in order: (name,
    action), the action empty for a step ended by Next."""
    text = open(level_file, encoding="utf-8").read()
    start = text.index('<clip name="Tutorial"')
    body = text[start:text.index('<clip name="TutorialButtons"', start)]
    steps = []
    for match in re.finditer(r'\n      <clip name="(\w+)"(.*?)\n      </clip>', body, re.S):
        inner = match.group(2)
        action = re.search(r'<clip name="Action"><clip name="(\w+)"/>', inner)
        if action or '<clip name="Next"' in inner:
            steps.append((match.group(1), action.group(1) if action else ""))
    return steps


def paced(action):
    """An action of the hand, PACE seconds after the one before."""
    last = [0.0]

    def run(*args):
        wait = PACE - (time.monotonic() - last[0])
        if wait > 0:
            time.sleep(wait)
        action(*args)
        last[0] = time.monotonic()

    return run


class Newcomer(ps.Player):
    def __init__(self, steps, prefix):
        super().__init__()
        self.steps = steps
        self.prefix = prefix
        self.step = -1
        self.step_since = 0.0
        self.done_at = None  # when the current step's action was done
        self.next_button = None
        self.shots = set()

    def take(self, line):
        words = line.split()
        if len(words) == 3 and words[0] == "tutorial" and words[1] == "step":
            self.step = int(words[2])
            self.step_since = time.monotonic()
            self.done_at = None
            self.next_button = None
        elif len(words) == 4 and words[:2] == ["button", "TutorialNextButton"]:
            self.next_button = (int(words[2]), int(words[3]))
        super().take(line)

    def in_tutorial(self):
        return 0 <= self.step < len(self.steps)

    def act(self):
        if not self.in_tutorial():
            # One order at a time: the next only once the player is idle.
            if self.queue == 0:
                super().act()
            return
        now = time.monotonic()
        # A person reads the step before acting on it.
        if now - self.step_since < PACE:
            return
        if self.step not in self.shots:
            self.shots.add(self.step)
            subprocess.run(["import", "-window", ps.window, "-depth", "8",
                            "ppm:%s-step%02d.ppm" % (self.prefix, self.step)],
                           stderr=subprocess.DEVNULL, check=False, timeout=10)
        if self.done_at is not None and (now - self.done_at < RETRY_AFTER or self.queue):
            return
        name, action = self.steps[self.step]
        if self.do(action):
            ps.note("> tutorial step %d %s: %s" % (self.step, name, action or "Next"))
            self.done_at = time.monotonic()

    def guest_in(self, number):
        return self.rooms.get(number)

    def do(self, action):
        """The step's action once the screen shows what it points at; False
        while it does not yet (or the step is the game's own)."""
        if action == "":
            if not self.next_button:
                return False
            ps.click(*self.next_button)
            return True
        if action.startswith("CustomerTo"):
            room = self.areas.get(action[len("CustomerTo"):])
            if not room or not self.waiting:
                return False
            guest, (x, y) = next(iter(self.waiting.items()))
            ps.note("> drag %s to %s" % (guest, action[len("CustomerTo"):]))
            ps.drag(x, y - 20, *room)
            return True
        if action == "LuggageAt":
            guests = [g for g in self.luggage if self.requests.get(g) == "Luggage"]
            if not guests:
                return False
            ps.click(*self.luggage[guests[0]])
            self.queue += 1
            return True
        if action.endswith("Def") and action in self.areas:
            # A room is clicked once its guest asks at the door.
            if action.startswith("Room") and self.room_states.get(int(action[4:6])) != "3":
                return False
            # A shelf once the plate shows what it gives.
            shelf = action[:-3]
            if not action.startswith("Room") and shelf not in self.requests.values():
                return False
            ps.click(*self.areas[action])
            self.queue += 1
            return True
        return False


def main():
    window, level_file, prefix, limit, log = sys.argv[1:6]
    ps.configure([sys.argv[0], window, prefix + "-busy.ppm", limit, log])
    ps.click = paced(ps.click)
    ps.drag = paced(ps.drag)
    lines, player = ps.Lines(), Newcomer(read_steps(level_file), prefix)
    ps.note("steps: %s" % player.steps)
    deadline = time.monotonic() + float(limit)
    # The tutorial's Next button is the player's to press, not the results'.
    if ps.play_until_results(lines, player, deadline,
                             lambda line: line.startswith("results ") or
                             (line.startswith("button ") and "TutorialNextButton" not in line),
                             lambda: True):
        return 0
    print("FAIL: no results within %s s at tutorial step %d after: %s" %
          (limit, player.step, " | ".join(player.log[-60:])), flush=True)
    return 1


if __name__ == "__main__":
    sys.exit(main())
