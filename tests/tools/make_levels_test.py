"""The later hotels' writer refuses a first hotel it cannot write them from,
naming the file and what it lacks, and otherwise writes four hotels that
differ from it only where they should."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_levels  # noqa: E402

STAGES = "".join('  <struct name="Level%02dCfg" Time="60" Customers="1,Client01"/>\n' % s for s in range(11))
GOOD = ('<?xml version="1.0" encoding="utf-8"?>\n<scene>\n  <root name="Level_00">\n'
        '    <Image name="Background" Path="IMAGE_LEVEL_00_BACKGROUND"/>\n'
        '    <clip name="Room01"><clip name="Request"/><clip name="Item"/></clip>\n'
        '    <clip name="Room02"><clip name="Item"/></clip>\n'
        '    <clip name="Tutorial" group="1">\n    </clip>\n  </root>\n  <variables>\n' + STAGES +
        '  </variables>\n</scene>\n')


def files(text):
    return {make_levels.SOURCE: text.encode("utf-8")}


class MakeLevelsTest(unittest.TestCase):
    def test_a_first_hotel_without_a_part_is_refused_by_name(self):
        cases = [
            (GOOD.replace('  <struct name="Level07Cfg"', '  <struct name="Other07Cfg"'),
             "no stage configuration Level07Cfg"),
            (GOOD.replace('<root name="Level_00">', '<root name="Hotel">'), 'no <root name="Level_00">'),
            (GOOD.replace("IMAGE_LEVEL_00_BACKGROUND", "IMAGE_LOBBY"), "no IMAGE_LEVEL_00_BACKGROUND"),
            (GOOD.replace('group="1">', 'group="3">'), 'no <clip name="Tutorial" group="1">'),
            # The laundry of a room without its "Item" clip is never drawn.
            (GOOD.replace('<clip name="Room02"><clip name="Item"/></clip>', '<clip name="Room02"/>'),
             'room Room02 has no "Item" clip'),
            (GOOD.replace('<clip name="Request"/><clip name="Item"/>', '<clip name="Request"><clip name="Item"/></clip>'),
             'room Room01 has no "Item" clip'),
            (GOOD.replace('<clip name="Room01">', '<clip name="Room01"').replace("Room02", "Lobby"),
             "not well-formed"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(make_levels.LevelError) as raised:
                    make_levels.level_files(files(text))
                self.assertIn(make_levels.SOURCE, str(raised.exception))
                self.assertIn(message, str(raised.exception))
        with self.assertRaises(make_levels.LevelError):
            make_levels.level_files({})

    def test_each_later_hotel_has_its_own_name_picture_and_stages_and_no_tutorial(self):
        written = make_levels.level_files(files(GOOD))
        self.assertEqual(sorted(written), ["properties/level/Level_%02d.xml" % n for n in (1, 2, 3, 4)])
        for level in (1, 2, 3, 4):
            text = written["properties/level/Level_%02d.xml" % level].decode("utf-8")
            self.assertIn('<root name="Level_%02d">' % level, text)
            self.assertIn("IMAGE_LEVEL_%02d_BACKGROUND" % level, text)
            self.assertIn('<clip name="Tutorial" group="0">', text)
            self.assertNotIn('Time="60" Customers="1,Client01"', text)
            self.assertEqual(text.count('<struct name="Level'), 11)


LEVEL_00 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dataGM", "Game",
                        make_levels.SOURCE)


class GoalRuleTest(unittest.TestCase):
    def test_perfect_play_counts_the_colour_streak_and_runs_across_guests(self):
        ghoul, mummy = make_levels.WELL_SERVED["Client01"], make_levels.WELL_SERVED["Client02"]
        yeti, phantom = make_levels.WELL_SERVED["Client14"], make_levels.WELL_SERVED["Client13"]
        cases = [
            # One ghoul: its own points, no streak, no pair.
            ("1,Client01", ghoul),
            # Two ghouls: the second's match pays 40 (20 more), one pair.
            ("1,Client01,9,Client01", 2 * ghoul + 20 + 20),
            # A ghoul and a mummy: two colours, no streak; one pair.
            ("1,Client01,9,Client02(1)", ghoul + mummy + 20),
            # Six red guests: matches of 20, 40, 60, 80, 80, 80 (the streak
            # stops growing at four), three pairs.
            (",".join("%d,Client01" % t for t in range(6)), 6 * ghoul + 20 + 40 + 60 * 3 + 60),
            # The yeti is red too, the phantom green.
            ("1,Client14,9,Client01,17,Client13(1)", yeti + ghoul + phantom + 20 + 20),
        ]
        for customers, perfect in cases:
            with self.subTest(customers=customers):
                self.assertEqual(make_levels.perfect_play(customers), perfect)
        with self.assertRaises(make_levels.LevelError):
            make_levels.perfect_play("1,Client99")

    def test_every_stage_of_the_first_hotel_has_the_goals_of_the_rule(self):
        with open(LEVEL_00, encoding="utf-8") as level:
            text = level.read()
        floor = 0
        for stage in range(make_levels.STAGES):
            with self.subTest(stage=stage):
                line = re.search(r'<struct name="Level%02dCfg" [^\n]*/>' % stage, text).group(0)
                customers = re.search(r'Customers="([^"]*)"', line).group(1)
                wanted = make_levels.stage_goals(customers, stage, floor)
                found = tuple(int(re.search(r'\s%s="(\d+)"' % key, line).group(1)) for key in
                              ("GoalPoints", "ExpertPoints", "HardGoalPoints", "HardExpertPoints"))
                self.assertEqual(found, wanted)
                floor = found[0]

    def test_every_room_of_the_first_hotel_has_its_laundry_clip(self):
        with open(LEVEL_00, encoding="utf-8") as source:
            text = source.read()
        make_levels.check_rooms(text)
        self.assertEqual(len(re.findall(r'<clip name="Room\d\d"', text)), 3)
        for level_text in make_levels.level_files({make_levels.SOURCE: text.encode("utf-8")}).values():
            make_levels.check_rooms(level_text.decode("utf-8"))

    def test_each_later_hotels_nights_rise_in_goal_and_guests(self):
        for level in make_levels.LEVELS:
            floor, guests = 0, 0
            for stage in range(make_levels.STAGES):
                with self.subTest(level=level, stage=stage):
                    line, goal = make_levels.stage_line(level, stage, floor)
                    count = len(re.search(r'Customers="([^"]*)"', line).group(1).split(",")) // 2
                    self.assertGreater(goal, floor)
                    self.assertGreaterEqual(count, guests)
                    floor, guests = goal, count


if __name__ == "__main__":
    unittest.main()
