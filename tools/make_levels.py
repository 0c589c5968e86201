#!/usr/bin/env python3
"""Writes the hotels of levels 1 to 4 from the first hotel's level file.

The later hotels stand in the first hotel's building, with its rooms, lift,
desks, luggage store and HUD: each level file is Level_00.xml with its own
root name, its own background id (declared in the level's resource group,
drawn from the same picture), no tutorial (the first hotel teaches the
game), and its own eleven stage configurations (Level00Cfg to Level10Cfg,
the last the endless stage). make_gamedata.py calls level_files with the
committed files and packs what it returns beside them.

A stage's night grows longer and its guests come closer together stage by
stage and level by level; from the fourth stage of the first hotel on, the
hungrier and fussier guests (Client11, Client12) come among the others, a
larger share of them in every later level. Ghouls (Client01, Client11) queue
at desk 0, mummies (Client02, Client12) at desk 1.
"""

import re

SOURCE = "properties/level/Level_00.xml"
LEVELS = (1, 2, 3, 4)
STAGES = 10
ENDLESS_STAGE = 10

_STAGE_LINE = re.compile(r'^(\s*)<struct name="Level(\d\d)Cfg" [^\n]*/>$', re.MULTILINE)
_TUTORIAL = '<clip name="Tutorial" group="1">'


class LevelError(Exception):
    """The first hotel's file lacks what the later ones are written from."""


def _guest(level, stage, index):
    """The guest configuration of the index-th arrival, and its desk."""
    ghoul = index % 2 == 0
    # Every how-many-th guest is one of the demanding kinds.
    step = max(2, 6 - level - stage // 3)
    # Each kind's own arrivals, the mummies' count staggered from the
    # ghouls' so that the two kinds do not turn demanding together.
    turn = index // 2 + (0 if ghoul else step // 2)
    demanding = (level > 0 or stage >= 3) and turn % step == step - 1
    if ghoul:
        return ("Client11" if demanding else "Client01"), 0
    return ("Client12" if demanding else "Client02"), 1


def schedule(level, stage):
    """The stage's "Customers" list: arrival times and guests."""
    endless = stage == ENDLESS_STAGE
    time = shift_time(level, stage)
    gap = max(5.0, 9.5 - 0.4 * min(stage, 9) - 0.5 * level)
    # Guests arrive until a quarter of a minute before the night ends; the
    # endless stage repeats its list, so a dozen arrivals are enough.
    last = 12 * gap if endless else time - 15
    entries = []
    at = 1.0
    index = 0
    while at <= last:
        name, desk = _guest(level, stage, index)
        entries.append("%g,%s" % (round(at, 1), name + ("(%d)" % desk if desk else "")))
        at += gap
        index += 1
    return ",".join(entries)


def shift_time(level, stage):
    if stage == ENDLESS_STAGE:
        return 300
    return 50 + 10 * stage + 10 * level


# The points a well-served guest of each kind brings, by the hotel's
# scoring: every luggage piece (10, a second piece of the same luggage
# continuing the run: 20), every other delivery (10) and the cat (20), a
# request asked with a chance counted at that share, the yeti's combing
# (20), the colour match of its room (20), and the checkout that ends
# every stay (50, and a tip of 10 for each of the guest's 3 hearts: 80).
# Perfect play scores the sum over the stage's guests; fast service and
# runs across guests, which an expert can add, are not counted.
#   Client01 ghoul:   10 + food 10 + drink 10 x 0.5 + colour 20 + checkout 80 = 125
#   Client02 mummy:   10 + 20 + cat 20 + book 10 + laundry 10 x 0.75 + 20 + 80 = 167.5
#   Client11 ghoul:   10 + food 10 + drink 10 + food 10 x 0.5 + 20 + 80 = 135
#   Client12 mummy:   10 + 20 + book 10 + laundry 10 + book 10 x 0.5 + 20 + 80 = 155
#   Client13 phantom: 10 + drink 10 + food 10 + 20 + 80 = 130
#   Client14 yeti:    10 + combing 20 + food 10 + 20 + 80 = 140
#   Client15 sleepwalker: 10 + drink 10 + food 10 + 20 + 80 = 130 (waking it
#                     scores nothing)
#   Client16 Frankenstein: 10 + food 10 + drink 10 + 20 + 80 = 130
WELL_SERVED = {"Client01": 125, "Client02": 167.5, "Client11": 135, "Client12": 155,
               "Client13": 130, "Client14": 140, "Client15": 130, "Client16": 130}
GOAL_SHARE = 0.65
EXPERT_SHARE = 0.88


def _round5(points):
    return int(points / 5 + 0.5) * 5


def stage_goals(customers):
    """The goal and expert goal of a stage's "Customers" list: 65 % and
    88 % of what perfect play scores, rounded to 5 points; the hard goals
    a third higher."""
    guests = [entry.split("(")[0] for entry in customers.split(",")[1::2]]
    unknown = [guest for guest in guests if guest not in WELL_SERVED]
    if unknown:
        raise LevelError("no points known for the guest %s" % unknown[0])
    perfect = sum(WELL_SERVED[guest] for guest in guests)
    goal, expert = _round5(perfect * GOAL_SHARE), _round5(perfect * EXPERT_SHARE)
    return goal, expert, _round5(goal * 4 / 3), _round5(expert * 4 / 3)


def stage_line(level, stage):
    texts = "LEVEL_%02d" % level
    if stage == ENDLESS_STAGE:
        # The endless night runs until the hearts are gone; its texts are
        # the first hotel's endless ones.
        return ('<struct name="Level10Cfg" Time="300" GoalPoints="0" ExpertPoints="0" '
                'BriefingText="LEVEL_00_10_BRIEFING" WinText="LEVEL_00_10_WIN" '
                'LoseText="LEVEL_00_10_LOSE" Customers="%s"/>' % schedule(level, stage))
    customers = schedule(level, stage)
    goal, expert, hard_goal, hard_expert = stage_goals(customers)
    return ('<struct name="Level%02dCfg" Time="%d" GoalPoints="%d" ExpertPoints="%d" '
            'HardGoalPoints="%d" HardExpertPoints="%d" HardPatienceModifier="-0.2" '
            'BriefingText="%s_BRIEFING" WinText="%s_WIN" LoseText="%s_LOSE" Customers="%s"/>' %
            (stage, shift_time(level, stage), goal, expert, hard_goal, hard_expert, texts, texts,
             texts, customers))


def level_text(source, level):
    found = {int(m.group(2)) for m in _STAGE_LINE.finditer(source)}
    missing = sorted(set(range(STAGES + 1)) - found)
    if missing:
        raise LevelError("%s: no stage configuration Level%02dCfg to replace" % (SOURCE, missing[0]))
    for needed in ('<root name="Level_00">', "IMAGE_LEVEL_00_BACKGROUND", _TUTORIAL):
        if needed not in source:
            raise LevelError("%s: no %s to replace" % (SOURCE, needed))
    name = "Level_%02d" % level
    text = _STAGE_LINE.sub(lambda m: m.group(1) + stage_line(level, int(m.group(2))), source)
    text = text.replace('<root name="Level_00">', '<root name="%s">' % name)
    text = text.replace("IMAGE_LEVEL_00_BACKGROUND", "IMAGE_LEVEL_%02d_BACKGROUND" % level)
    # A group mask of no stage: the tutorial's clip takes part in none.
    text = text.replace(_TUTORIAL, '<clip name="Tutorial" group="0">')
    header = ("<!-- Written by tools/make_levels.py from %s: edit that file or the "
              "script, not this one. -->\n" % SOURCE)
    head, _, rest = text.partition("\n")
    return head + "\n" + header + rest


def level_files(committed):
    """committed: the Game tree's files by path. Returns the written levels."""
    if SOURCE not in committed:
        raise LevelError("no %s to write the later hotels from" % SOURCE)
    source = committed[SOURCE].decode("utf-8")
    return {"properties/level/Level_%02d.xml" % level: level_text(source, level).encode("utf-8")
            for level in LEVELS}
