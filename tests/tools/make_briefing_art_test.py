"""The briefing's pictures are composed from the SVG art: each kind of
night's picture is the shared stage with its own figures on it, the map's
small copy keeps the picture's shape, and a missing source is named."""

import io
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import make_briefing_art  # noqa: E402
import svg_art  # noqa: E402
from PIL import Image, ImageChops  # noqa: E402

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")


def picture(data):
    return Image.open(io.BytesIO(data)).convert("RGBA")


class MakeBriefingArtTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.drawn = svg_art.svg_files(ART)
        cls.made = make_briefing_art.briefing_files(cls.drawn)

    def test_every_kind_of_night_has_its_own_picture_on_the_shared_stage(self):
        base = picture(self.drawn["images/%s.png" % make_briefing_art.BASE])
        seen = []
        for name in make_briefing_art.PICTURES:
            with self.subTest(name=name):
                made = picture(self.made["images/%s.png" % name])
                self.assertEqual(made.size, base.size)
                # The stage shows through: the moon's corner of the sky is
                # the base's own.
                self.assertEqual(made.getpixel((232, 40)), base.getpixel((232, 40)))
                # Figures stand on it.
                self.assertIsNotNone(ImageChops.difference(made.convert("RGB"), base.convert("RGB")).getbbox())
                self.assertNotIn(made.tobytes(), seen, "two kinds of night share a picture")
                seen.append(made.tobytes())

    def test_the_maps_copy_is_small_and_keeps_the_pictures_shape(self):
        for name, (source, width) in make_briefing_art.SMALL.items():
            small = picture(self.made["images/%s.png" % name])
            full = picture(self.made["images/%s.png" % source])
            self.assertEqual(small.width, width)
            self.assertAlmostEqual(small.height / small.width, full.height / full.width, delta=0.02)

    def test_a_missing_source_is_named(self):
        drawn = dict(self.drawn)
        del drawn["images/yeti_special.png"]
        with self.assertRaises(make_briefing_art.BriefingArtError) as raised:
            make_briefing_art.briefing_files(drawn)
        self.assertIn("images/yeti_special.png", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
