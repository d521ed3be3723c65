"""The road-tile generator's one-road rule and drive bound.

    python3 -m unittest discover -s tools/levelgen -p "test_*.py"
"""

import os
import random
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import roadtiles_levels as rt  # noqa: E402

# A route that winds from the depot below (1, 0) through (0, 0) and (0, 1) to
# the flag above (1, 1); a crossing at (2, 0) beside it.
ROUTE = [(1, 0), (0, 0), (0, 1), (1, 1)]
CROSSING = ("N", "E", "S", "W")


class SecondRoad(unittest.TestCase):
    def test_the_search_finds_a_road_the_decoys_close_and_only_that(self):
        cases = [
            # (what, decoys, the second road's cells or None)
            ("no decoys", {}, None),
            ("a bend closes the way round", {(2, 0): CROSSING, (2, 1): ("S", "W")}, [(1, 0), (2, 0), (2, 1), (1, 1)]),
            ("a straight leads off the grid", {(2, 0): CROSSING, (2, 1): ("N", "S")}, None),
            ("a T-junction joins as a bend would", {(2, 0): ("W", "N", "E"), (2, 1): ("N", "E", "S")},
             [(1, 0), (2, 0), (2, 1), (1, 1)]),
        ]
        for what, decoys, expected in cases:
            with self.subTest(what):
                self.assertEqual(rt.second_road(rt.Layout(3, 2, ROUTE, decoys)), expected)

    def test_the_generator_refuses_a_second_road_naming_the_level(self):
        layout = rt.Layout(3, 2, ROUTE, {(2, 0): CROSSING, (2, 1): ("S", "W")})
        with self.assertRaises(SystemExit) as refused:
            rt.check_one_road(7, layout)
        self.assertIn("level 7: a second road joins depot and flag", str(refused.exception.code))
        self.assertIn("1,0 2,0 2,1 1,1", str(refused.exception.code))

    def test_redrawing_leaves_one_road(self):
        layout = rt.Layout(3, 2, ROUTE, {(2, 0): CROSSING, (2, 1): ("S", "W")})
        rt.remove_second_roads(random.Random(1), layout)
        self.assertIsNone(rt.second_road(layout))


class ShippedLevels(unittest.TestCase):
    def test_every_level_has_one_road_and_a_short_drive(self):
        for level in range(1, rt.LEVELS + 1):
            with self.subTest(level=level):
                layout = rt.plan_level(level)
                self.assertIsNone(rt.second_road(layout))
                self.assertLessEqual(rt.drive_seconds(layout), rt.MAX_DRIVE)


if __name__ == "__main__":
    unittest.main()
