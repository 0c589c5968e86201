"""The later hotels' writer refuses a first hotel it cannot write them from,
naming the file and what it lacks, and otherwise writes four hotels that
differ from it only where they should."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_levels  # noqa: E402

STAGES = "".join('  <struct name="Level%02dCfg" Time="60" Customers="1,Client01"/>\n' % s for s in range(11))
GOOD = ('<?xml version="1.0" encoding="utf-8"?>\n<scene>\n  <root name="Level_00">\n'
        '    <Image name="Background" Path="IMAGE_LEVEL_00_BACKGROUND"/>\n'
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


if __name__ == "__main__":
    unittest.main()
