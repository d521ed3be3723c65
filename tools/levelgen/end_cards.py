#!/usr/bin/env python3
"""Writes the end cards into the hand-written level scenes (the runner's and the planet's).

Those scenes are written by hand, but their level-end panels are the card
every game shows (scene_kit's Kit.end_card): this script owns only the two
panel objects among the Canvas's children, LevelComplete and LevelRestart,
and writes them in place, in the file's own indentation, leaving every other
line as the hand wrote it. `--check` fails if a card differs from the kit's.

  python3 tools/levelgen/end_cards.py [--check | --list]
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (CARD_HUB, CARD_RETRY, CONTENT, Files, Kit, card_button, comp,  # noqa: E402
                       dump_compact, main)

KIT = Kit()


def runner_cards():
    level = dict(level_key="levelTruckGame3", coin_key="CoinGame3")
    return [KIT.end_card("LevelComplete", "NextLevelGame3", "Finish!",
                         [card_button("Button", "Next level", "NextLevel")], confetti=True, **level),
            KIT.end_card("LevelRestart", "RestartLevelGame3", "Crashed!",
                         [card_button("Button", "Restart", "RestartLevels", CARD_RETRY)], reason=True, **level)]


def planet_cards():
    level = dict(level_key="Game6MovePlanet", coin_key="CoinGame6")
    rocket = card_button("Rocket", "Rocket bonus", "MenuStart", CARD_HUB, "MoveMenu",
                         [comp("MoveMenu", nameMenu="Game6Rocket")])
    return [KIT.end_card("LevelComplete", "NextLevelGame6Planet", "Level complete!",
                         [card_button("Button", "Next level", "NextLevel"), rocket], confetti=True, **level),
            KIT.end_card("LevelRestart", "RestartLevelGame6Planet", "Crashed!",
                         [card_button("Button", "Try again", "RestartLevels", CARD_RETRY)], reason=True, **level)]


# Each scene, the indent step its hand uses, and its cards.
SCENES = [("Game3Level", 1, runner_cards), ("Game6_MovePlanet", 2, planet_cards)]
# The hand-written files this script edits in place, from the repository root.
EDITS = ["content/scenes/%s.json" % scene for scene, _step, _cards in SCENES]


def object_span(text, name):
    """Where the object named `name` starts ('{') and ends (after its '}') in `text`."""
    key = text.find('"name": "%s"' % name)
    if key < 0:
        raise SystemExit("no object named %s" % name)
    start = text.rfind("{", 0, key)
    depth, i, in_string = 0, start, False
    while True:
        c = text[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in "{[":
            depth += 1
        elif c in "}]":
            depth -= 1
            if depth == 0:
                return start, i + 1
        i += 1


def with_cards(text, step, cards):
    for card in cards:
        start, end = object_span(text, card["name"])
        base = text[text.rfind("\n", 0, start) + 1:start]
        lines = dump_compact(card, step).rstrip("\n").split("\n")
        text = text[:start] + ("\n" + base).join(lines) + text[end:]
    json.loads(text)  # still one JSON document
    return text


def build(args):
    files = Files()
    for scene, step, cards in SCENES:
        path = os.path.join(CONTENT, "scenes", scene + ".json")
        with open(path, encoding="utf-8") as f:
            files.add(path, with_cards(f.read(), step, cards()))
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
