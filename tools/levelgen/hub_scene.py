#!/usr/bin/env python3
"""Writes the hub scene: one button per game, with its icon, its name and its progress.

    tools/levelgen/hub_scene.py           write content/scenes/Hub.json
    tools/levelgen/hub_scene.py --check   exit 1 if the committed file differs
    tools/levelgen/hub_scene.py --list    name the file, write nothing

Every game's button is built the same way from one row of GAMES, so a new
game is one row. On each button the icon sits at the left, beside the name,
never under it; a game that stores a level counter or a high score shows it
on a line below (HubProgress, docs/shell.md) with a NEW mark at its right
end while it has never been played. A game without such a key (the arena,
the course) has no progress line: its icon and name sit in the middle.

In landscape the canvas shrinks to keep the portrait column whole while the
text keeps its portrait size, so the names would crowd their buttons. There
the buttons stand four to a row instead, each with everything on it drawn
LANDSCAPE_SCALE times bigger (a LandscapeRect on every rect), which gives
the names the room they have in portrait.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (Files, Kit, button_component, comp, dump_compact, image, main, ref, scene_doc,  # noqa: E402
                       text_label)

KIT = Kit(floats=False)
obj, ui = KIT.obj, KIT.ui

WHITE = [1, 1, 1, 1]
TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT, LEFT = (0, 1), (0, 0), (1, 0), (0, 0.5)
BUTTON_SIZE = (470, 220)

# object (and scene it opens), name on the button, face colour, centre on the
# canvas, icon (content/icons.json), the key its progress is read from (None:
# the game stores none), and, for a button wider than the grid's, its size
# and name size. ButtonManager opens the eight hub scenes; MoveMenu the rest.
GAMES = [
    ("Game1Menu", "Truck Builder", [0.96, 0.62, 0.18, 1], (-255, 490), "truck", "levelTruckGame1"),
    ("Game2Menu", "Truck Builder 2", [0.98, 0.78, 0.25, 1], (255, 490), "wrench", "levelTruckGame2"),
    ("Game3Menu", "Car Runner", [0.3, 0.69, 0.31, 1], (-255, 245), "car", "levelTruckGame3"),
    ("Game4_petnashki", "Road Tiles", [0.47, 0.56, 0.61, 1], (255, 245), "road", "Game4Petnashki"),
    ("Game5_ClearBox", "Clear the Box", [0.55, 0.43, 0.39, 1], (-255, 0), "box", "Game5ClearBox"),
    ("Game2_SpaceShooter", "Space Shooter", [0.25, 0.32, 0.71, 1], (255, 0), "rocket", "HighScoreGame2"),
    ("Game_5_TrafficRun", "Traffic Run", [0.9, 0.3, 0.24, 1], (-255, -245), "traffic", "Game9TrafficRun"),
    ("Game6_MovePlanet", "Planet Flight", [0.61, 0.35, 0.71, 1], (255, -245), "planet", "Game6MovePlanet"),
    ("Game11_DrawDrive", "Park the Trucks", [0.0, 0.59, 0.53, 1], (0, -760), "parking", "Game11DrawDrive",
     (980, 220), 64),
    ("ArenaShooter", "Arena", [0.55, 0.3, 0.68, 1], (-255, -490), "target", None),
    ("ObstacleCourse", "Course", [0.93, 0.5, 0.18, 1], (255, -490), "runner", None),
]
# Landscape: four columns of three rows, the parking button two cells wide
# at the end of the last row; (column, row) from the upper left.
LANDSCAPE_SCALE = 1.5
LANDSCAPE_CELL = (705, 330)  # BUTTON_SIZE times the scale
LANDSCAPE_PITCH = (750, 372)
LANDSCAPE_TOP_ROW_Y = 300    # the first row's centre above the canvas centre
LANDSCAPE_CELLS = {
    "Game1Menu": (0, 0), "Game2Menu": (1, 0), "Game3Menu": (2, 0), "Game4_petnashki": (3, 0),
    "Game5_ClearBox": (0, 1), "Game2_SpaceShooter": (1, 1), "Game_5_TrafficRun": (2, 1), "Game6_MovePlanet": (3, 1),
    "ArenaShooter": (0, 2), "ObstacleCourse": (1, 2), "Game11_DrawDrive": (2, 2),
}
HUB_SCENES = {"Game1Menu", "Game2Menu", "Game3Menu", "Game4_petnashki", "Game5_ClearBox", "Game2_SpaceShooter",
              "Game_5_TrafficRun", "Game6_MovePlanet"}

# Inside a button, in canvas units from its edges.
PAD = 18
ICON = 96
NAME_X = PAD + ICON + 10       # the name starts right of the icon
NAME_RIGHT = 12                # room enough for "Truck Builder 2" on one line
NAME_FONT = 44
PROGRESS_FONT = 36
NAME_TOP = 14                  # the name's top edge below the button's
ICON_TOP = 22
ROW = 60                       # the progress line's height
ROW_BOTTOM = 16                # the progress line above the button's lower edge, clear of its depth edge
GAP = 4                        # between the name and the progress line
MARK_SIZE = (112, 60)           # the row's height: at 16:9 the layout shrinks and the text does not
MARK_FONT = 28                  # a caption: the mark's text fits its pill either way up
MARK_COLOR = [1, 0.93, 0.35, 1]
MARK_TEXT = [0.2, 0.16, 0.05, 1]


def placed(name, anchor, position, size, components, **fields):
    """A child of a button, its pivot at the corner or edge it is anchored to."""
    return ui(name, anchor, anchor, anchor, position, size, components, **fields)


def game_button(row):
    name, title, color, centre, icon, key = row[:6]
    width, height = row[6] if len(row) > 6 else BUTTON_SIZE
    name_font = row[7] if len(row) > 7 else NAME_FONT
    path = "Canvas/" + name
    opener = (comp("ButtonManager", _menuGame=name), "ButtonManager", "LoadMenuGame") if name in HUB_SCENES else \
        (comp("MoveMenu", nameMenu=name), "MoveMenu", "MenuStart")
    name_width = width - NAME_X - NAME_RIGHT
    if key is None:
        # Nothing to show below: icon and name in the middle of the button.
        children = [placed("Icon", LEFT, (PAD, 0), (ICON, ICON), [comp("Image", sprite="icon:" + icon)]),
                    placed("Label", LEFT, (NAME_X, 0), (name_width, height - 2 * PAD),
                           [text_label(title, name_font, WHITE, "MiddleLeft")])]
        progress = []
    else:
        name_height = height - NAME_TOP - GAP - ROW - ROW_BOTTOM
        mark_y = ROW_BOTTOM + (ROW - MARK_SIZE[1]) // 2
        children = [placed("Icon", TOP_LEFT, (PAD, -ICON_TOP), (ICON, ICON), [comp("Image", sprite="icon:" + icon)]),
                    placed("Label", TOP_LEFT, (NAME_X, -NAME_TOP), (name_width, name_height),
                           [text_label(title, name_font, WHITE, "MiddleLeft")]),
                    placed("Progress", BOTTOM_LEFT, (PAD + 4, ROW_BOTTOM), (width - 2 * PAD - MARK_SIZE[0] - 16, ROW),
                           [text_label("", PROGRESS_FONT, WHITE, "MiddleLeft")]),
                    placed("New", BOTTOM_RIGHT, (-PAD, mark_y), MARK_SIZE,
                           [image(MARK_COLOR), text_label("NEW", MARK_FONT, MARK_TEXT)], active=False)]
        progress = [comp("HubProgress", storedKey=key, label=ref(path + "/Progress"), newMark=ref(path + "/New"))]
    return obj(name, components=[comp("UiRect", position=list(centre), size=[width, height]), image(color),
                                 opener[0], button_component(path, opener[1], opener[2])] + progress,
               children=children)


def scaled(v, k=LANDSCAPE_SCALE):
    return [int(round(x * k)) for x in v]


def landscape_cell(name, span):
    """The centre of a button's landscape cell(s), from the canvas centre."""
    column, row = LANDSCAPE_CELLS[name]
    first = column + (span - 1) / 2 - 1.5  # columns at -1.5 .. 1.5 pitches from the centre
    return [int(round(first * LANDSCAPE_PITCH[0])), LANDSCAPE_TOP_ROW_Y - row * LANDSCAPE_PITCH[1]]


def with_landscape(o, position=None, size=None):
    """Gives `o` and every rect under it a LandscapeRect: the same rect scaled, or at `position` with `size`."""
    at = next(i for i, c in enumerate(o["components"]) if c["type"] == "UiRect")
    fields = dict(o["components"][at].get("fields", {}))
    fields["position"] = position or scaled(fields.get("position", [0, 0]))
    fields["size"] = size or scaled(fields.get("size", [100, 100]))
    o["components"].insert(at + 1, comp("LandscapeRect", **fields))
    for child in o.get("children", []):
        with_landscape(child)
    return o


def landscape_button(row):
    name = row[0]
    width = (row[6] if len(row) > 6 else BUTTON_SIZE)[0]
    span = 2 if width > BUTTON_SIZE[0] else 1
    size = [LANDSCAPE_CELL[0] * span + (LANDSCAPE_PITCH[0] - LANDSCAPE_CELL[0]) * (span - 1), LANDSCAPE_CELL[1]]
    return with_landscape(game_button(row), landscape_cell(name, span), size)


def title(name, text, y, size, font, color):
    return ui(name, (0.5, 1), (0.5, 1), (0.5, 1), (0, y), size, [text_label(text, font, color)])


def sound_button():
    return ui("Sound", (1, 1), (1, 1), (1, 1), (-30, -110), (180, 140),
              [image([0.1, 0.35, 0.7, 1]), comp("MuteButton", label=ref("Canvas/Sound/Label")),
               button_component("Canvas/Sound", "MuteButton", "ToggleMute")],
              [ui("Label", (0, 0), (1, 1), None, None, (0, 0), [text_label("Sound on", 36, WHITE)])])


def build(_args):
    camera = obj("Main Camera", position=(0, 0, -10), tag="MainCamera", components=[
        comp("Camera", orthographic=True, orthographicSize=9.6, background=[0.13, 0.59, 0.95, 1])])
    canvas = KIT.canvas([ui("Background", (0, 0), (1, 1), None, None, (0, 0), [image([0.16, 0.63, 0.96, 1])]),
                         title("Title", "MINI HAUL", -90, (560, 200), 120, WHITE),
                         title("Subtitle", "Pick a game", -280, (1000, 80), 48, [1, 1, 1, 0.85]),
                         sound_button()] + [landscape_button(row) for row in GAMES])
    files = Files(dump=lambda doc: dump_compact(doc, 2))
    files.scene("Hub", scene_doc([camera, KIT.sound_manager(), canvas], look={"palette": "hub"}))
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
