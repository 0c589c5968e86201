"""The economy's printer reads what a night pays from the rooms its stage
has, plans the boarding house's purchases in the shop's order, and the
game's own prices keep to the balance a newcomer needs."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import print_economy  # noqa: E402
import xml.etree.ElementTree as ElementTree  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dataGM")

# Room01 in every stage with two lit stars and a hidden one; Room02 only
# from stage 1 on (bit 0, the last character, is stage 0), with three.
SCENE = ElementTree.fromstring(
    '<scene><root>'
    '<clip name="Room01"><Image name="Star00"/><Image name="Star01"/>'
    '<Image name="Star02" visible="false"/><clip name="Item"/></clip>'
    '<clip name="Room02" group="110"><Image name="Star00"/><Image name="Star01"/>'
    '<Image name="Star02"/></clip>'
    '<clip name="Lobby"><Image name="Star00"/></clip>'
    '</root></scene>')


def night(stars):
    return {"level": 0, "stage": 0, "stars": stars}


class PrintEconomyTest(unittest.TestCase):
    def test_a_stage_counts_the_lit_stars_of_the_rooms_it_has(self):
        self.assertEqual(print_economy.room_stars(SCENE, 0), [2])
        self.assertEqual(print_economy.room_stars(SCENE, 1), [2, 3])
        self.assertEqual(print_economy.room_stars(SCENE, 2), [2, 3])
        self.assertEqual(print_economy.room_stars(SCENE, 3), [2])

    def test_prices_come_in_the_shops_order_and_a_start_level_is_free(self):
        self.assertEqual(print_economy.price_list("-1,(value=2),5,(value=3,title=T),9,(title=U)"),
                         [(-1, ""), (5, "T"), (9, "U")])
        items = [("ItemA", [4, 30]), ("ItemB", [6]), ("ItemC", [2, 10])]
        self.assertEqual(print_economy.purchases(items),
                         [("ItemA", 1, 4), ("ItemB", 1, 6), ("ItemC", 1, 2),
                          ("ItemC", 2, 10), ("ItemA", 2, 30)])
        # Nights paying 3, 3 and 10: 4 is paid after night 2, 4 + 6 after
        # night 3, and 52 in all never.
        plan = print_economy.buying_plan([night(3), night(3), night(10)], items)
        self.assertEqual([entry[3] for entry in plan], [2, 3, 3, None, None])

    def test_the_games_prices_let_a_newcomer_buy_from_the_first_visit(self):
        report = print_economy.report(DATA)
        self.assertIn("| Piano | 1 | ", report)
        first = print_economy._read(DATA, print_economy.make_levels.SOURCE)
        later = print_economy.make_levels.level_files(
            {print_economy.make_levels.SOURCE: first.encode("utf-8")})
        rows = print_economy.nights([first] + [later[k].decode("utf-8") for k in sorted(later)])
        items = print_economy.shop_items(print_economy._read(DATA, print_economy.BOARDING_HOUSE))
        plan = print_economy.buying_plan(rows, items)
        first_item = plan[0]
        # The first night won with every guest served opens the shop and
        # pays its first item, which its tutorial asks the player to buy.
        self.assertLessEqual(print_economy.FIRST_VISIT, rows[0]["stars"])
        self.assertLessEqual(first_item[2], rows[0]["stars"])
        # Two guests in three served through the first hotel pay every
        # item's first level.
        level_0 = sum(row["stars"] for row in rows if row["level"] == 0)
        first_levels = sum(price for _, level, price, _ in plan if level == 1)
        self.assertLessEqual(first_levels, level_0 * 2 // 3)
        # Every level can be bought in the game.
        self.assertTrue(all(entry[3] for entry in plan), plan)

    def test_a_missing_file_is_named(self):
        with self.assertRaises(print_economy.EconomyError) as raised:
            print_economy.report(os.path.join(DATA, "nowhere"))
        self.assertIn("Level_00.xml", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
