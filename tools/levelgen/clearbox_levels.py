#!/usr/bin/env python3
"""Writes the box-clearing levels: one template per level and the level scene.

    tools/levelgen/clearbox_levels.py            # rewrite the files under content/
    tools/levelgen/clearbox_levels.py --check    # fail if the files differ from what it would write
    tools/levelgen/clearbox_levels.py --list     # name the files (a line on each level), write nothing

Every level is laid out by hand below, from a few boxes to towers and
bridges; the script turns the layouts into templates so the crate sizes,
colours and components stay the same everywhere. The generated files are
committed; change this script and rerun it rather than editing them.

World. The build point is the origin, so template coordinates are world
coordinates. The road's top is y = 0 and runs far to both sides; the pallet
(the platform) sits on it, x in [-1.75, 0.65], top at y = 0.25. The loader
must stay inside x in [-2.7, 1.6] (the safe zone, marked on the road). Boxes
are 1 unit crates, planks and beams; every one of them is tappable. Every
body has its depth locked (`lockDepth`): the pile falls side-on, in the
plane z = 0, so nothing can leave the road's depth and fall for ever; a
loader that still drops below FALL_HEIGHT loses the level at once. Which tap orders win and which lose
is found by the solver (`minihaul bot clearbox-solve --all`), which records one
of each per level in games/clearbox/clearbox_orders.txt.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (CARD_LOSS_INK, CARD_RETRY, FILL_PLACED, PHYSICS, Files, Kit, card_button, comp, main,  # noqa: E402
                       r3, rect, scene_doc, template, text_label, vec)
from scene_kit import landscape_rect  # noqa: E402

KIT = Kit(empty_components=True, positions=True, fill=FILL_PLACED)
obj, shape, button = KIT.obj, KIT.shape, KIT.button
FOLDER = "clearbox"
LEVELS = 20

PALLET_X = (-1.75, 0.65)
PALLET_TOP = 0.25
CENTRE = (PALLET_X[0] + PALLET_X[1]) / 2
LOADER = (1.3, 0.6, 0.9)  # the loader's collider: length, height, depth
BAND = (-2.7, 1.6)  # the loader's sideways band (the camera's test): the safe zone, marked on the road
# Below this the loader's centre is under the road: it has fallen off and the level is lost.
FALL_HEIGHT = -2.0

WOOD = [[0.80, 0.55, 0.30, 1], [0.72, 0.47, 0.24, 1], [0.86, 0.63, 0.36, 1], [0.66, 0.42, 0.22, 1]]
PLANK = [0.58, 0.38, 0.2, 1]
TRIM = [0.45, 0.29, 0.14, 1]


class Layout:
    """Boxes placed by their bottom centre; y is where the box stands."""

    def __init__(self, title):
        self.title = title
        self.boxes = []  # (x, y_bottom, w, h)
        self.loader = None

    def box(self, x, y, w=1.0, h=1.0):
        self.boxes.append((x, y, w, h))
        return y + h

    def column(self, x, n, y=0.0, w=1.0, h=1.0):
        for _ in range(n):
            y = self.box(x, y, w, h)
        return y

    def plank(self, x, y, w=3.0, h=0.35):
        return self.box(x, y, w, h)

    def put_loader(self, x, y):
        self.loader = (x, y)


P = PALLET_TOP


BUILDERS = []


def level(title):
    """Registers a level layout; levels are numbered in the order they appear.

    The order is by how often random taps win a design (the cost curve),
    not by its size: the wall and the needle, which all but play themselves,
    come right after the plank.
    """

    def register(build):
        BUILDERS.append((title, build))
        return build

    return register


@level("plank over the edge")
def level01(a):
    """A plank over the pallet's edge; which end goes first decides."""
    t = max(a.column(-1.1, 1, P), a.column(1.25, 1, 0.0) + P)
    a.box(1.25, 1.0, 1.0, P)
    a.plank(0.05, t, 3.2)
    a.put_loader(-0.15, t + 0.35)


@level("wall")
def level02(a):
    """A wall of crates."""
    for x in (-1.3, -0.2):
        a.column(x, 3, P)
    a.column(0.95, 3, 0.0)
    a.box(0.95, 3.0, 1.0, P)
    a.put_loader(-0.2, 3 + P)


@level("needle")
def level03(a):
    """A loader high on a narrow column, the only safe way is down."""
    t = a.column(-0.55, 4, P, 0.9)
    a.column(0.95, 4, 0.0)
    a.box(0.95, 4.0, 1.0, P)
    a.column(-2.05, 3, 0.0)
    a.put_loader(0.25, t)


@level("two crates")
def level04(a):
    """Two crates side by side, the loader across both."""
    a.column(-1.05, 1, P)
    a.column(0.15, 1, P)
    a.box(1.3, 0, 1, 1 + P)
    a.put_loader(0.75, 1 + P)


@level("short tower")
def level05(a):
    """A short tower on the pallet with a crate leaning off it."""
    t = a.column(-0.55, 2, P)
    a.column(0.95, 2, 0.0)
    a.box(0.95, 2.0, 1.0, P)
    a.put_loader(0.3, t)


@level("first bridge")
def level06(a):
    """A bridge between a pallet column and a road column."""
    t = a.column(-1.2, 2, P)
    a.column(1.3, 2, 0.0)
    a.box(1.3, 2.0, 1.0, P)
    t = a.plank(0.05, t, 3.4)
    a.put_loader(0.2, t)


@level("three in a row")
def level07(a):
    """Three crates in a row with the loader on the right pair."""
    for x in (-1.35, -0.25, 0.85):
        a.column(x, 1, P if x < 0.5 else 0.0)
    a.box(0.85, 1.0, 1.0, P)
    a.put_loader(0.3, 1 + P)


@level("tall stack")
def level08(a):
    """A tower of three on the pallet, a plank on top reaching over the road."""
    t = a.column(-0.9, 3, P)
    a.column(1.2, 3, 0.0)
    a.box(1.2, 3.0, 1.0, P)
    t = a.plank(0.15, t, 3.0)
    a.put_loader(0.4, t)


@level("two stories")
def level09(a):
    """A loader on two stories of planks."""
    t = a.column(-1.2, 1, P)
    a.column(1.25, 1, 0.0)
    a.box(1.25, 1.0, 1.0, P)
    t = a.plank(0.0, t, 3.4)
    t2 = a.column(-1.0, 1, t)
    a.column(0.9, 1, t)
    t = a.plank(-0.05, t2, 3.0)
    a.put_loader(0.25, t)


@level("left stair")
def level10(a):
    """The loader on the left road side, over a crate stair."""
    a.column(-2.1, 2, 0.0)
    a.box(-2.1, 2.0, 1.0, P)
    t = a.column(-0.9, 2, P)
    t = a.plank(-1.45, t, 2.6)
    a.column(0.2, 1, P)
    a.put_loader(-1.65, t)


@level("twin towers")
def level11(a):
    """Twin towers with a beam."""
    t = a.column(-1.25, 3, P)
    a.column(0.15, 3, P)
    t = a.plank(-0.55, t, 2.6)
    a.column(1.35, 2, 0.0)
    a.put_loader(-0.35, t)


@level("long bridge")
def level12(a):
    """A wide bridge over three columns."""
    t = a.column(-1.3, 2, P)
    a.column(0.1, 2, P)
    a.column(1.4, 2, 0.0)
    a.box(1.4, 2.0, 1.0, P)
    t = a.plank(0.05, t, 4.0)
    a.put_loader(0.6, t)


@level("bridge on bridge")
def level13(a):
    """Bridge on bridge."""
    t = a.column(-1.3, 2, P)
    a.column(1.3, 2, 0.0)
    a.box(1.3, 2.0, 1.0, P)
    t = a.plank(0.0, t, 3.6)
    t2 = a.column(-0.95, 1, t)
    a.column(0.7, 1, t)
    t = a.plank(-0.1, t2, 2.8)
    a.put_loader(0.35, t)


@level("pyramid")
def level14(a):
    """A pyramid."""
    for x in (-1.6, -0.5, 0.6):
        a.column(x, 1, P if x < 0.2 else 0.0)
    a.box(0.6, 1.0, 1.0, P)
    for x in (-1.05, 0.05):
        a.column(x, 1, 1 + P)
    a.column(-0.5, 1, 2 + P)
    a.put_loader(-0.5, 3 + P)


@level("walk it in")
def level15(a):
    """The loader starts over the road on the right and must be walked in."""
    t = a.column(1.0, 3, 0.0)
    a.box(1.0, 3.0, 1.0, P)
    a.column(-0.3, 3, P)
    t = a.plank(0.35, t + P, 3.0)
    a.column(-1.4, 2, P)
    a.put_loader(0.75, t)


@level("three stories")
def level16(a):
    """Three stories of planks."""
    t = a.column(-1.25, 1, P)
    a.column(1.3, 1, 0.0)
    a.box(1.3, 1.0, 1.0, P)
    t = a.plank(0.0, t, 3.6)
    t2 = a.column(-1.0, 1, t)
    a.column(0.95, 1, t)
    t = a.plank(0.0, t2, 3.0)
    t2 = a.column(-0.6, 1, t)
    a.column(0.55, 1, t)
    t = a.plank(-0.05, t2, 2.4)
    a.put_loader(0.2, t)


@level("balcony")
def level17(a):
    """A tower beside the pallet with a balcony."""
    t = a.column(-2.15, 4, 0.0)
    a.box(-2.15, 4.0, 1.0, P)
    a.column(-0.55, 4, P)
    t = a.plank(-1.2, t + P, 3.0)
    a.column(0.9, 2, 0.0)
    a.put_loader(-0.9, t)


@level("high bridge")
def level18(a):
    """A high bridge between towers."""
    t = a.column(-1.35, 4, P)
    a.column(1.35, 4, 0.0)
    a.box(1.35, 4.0, 1.0, P)
    a.column(0.0, 2, P)
    t = a.plank(0.0, t, 3.8)
    a.put_loader(0.45, t)


@level("castle")
def level19(a):
    """A castle."""
    for x in (-1.5, -0.5, 0.5):
        a.column(x, 2, P if x < 0.2 else 0.0)
    a.box(0.5, 2.0, 1.0, P)
    t = a.plank(-0.5, 2 + P, 3.2)
    t2 = a.column(-1.1, 1, t)
    a.column(0.1, 1, t)
    t = a.plank(-0.5, t2, 2.4)
    a.put_loader(-0.2, t)


@level("skyline")
def level20(a):
    """The big one: two towers, two bridges, a crate on top."""
    t = a.column(-1.4, 3, P)
    a.column(0.3, 3, P)
    a.column(1.45, 2, 0.0)
    a.box(1.45, 2.0, 1.0, P + 1)
    t = a.plank(-0.2, t, 4.0)
    t2 = a.column(-1.0, 2, t)
    a.column(0.6, 2, t)
    t = a.plank(-0.2, t2, 3.0)
    a.put_loader(0.1, t)


def level_layouts():
    layouts = []
    for title, build in BUILDERS:
        a = Layout(title)
        build(a)
        layouts.append(a)
    assert len(layouts) == LEVELS
    return layouts


# ---------------------------------------------------------------------------
# Objects.


def box_object(index, x, y, w, h):
    crate = w <= 1.01 and h > 0.5
    color = WOOD[index % len(WOOD)] if crate else PLANK
    depth = 1.0
    kids = []
    if crate:
        # The crate's frame: two slats in front, so it reads as wood and not a block.
        kids.append(obj("SlatTop", (0, h / 2 - 0.08, -0.505), components=[shape("quad", (w, 0.12, 1), TRIM)]))
        kids.append(obj("SlatBottom", (0, -h / 2 + 0.08, -0.505), components=[shape("quad", (w, 0.12, 1), TRIM)]))
        kids.append(obj("Brace", (0, 0, -0.506), (0, 0, 45), [shape("quad", (0.14, h * 1.2, 1), TRIM)]))
    else:
        kids.append(obj("Grain", (0, 0, -0.505), components=[shape("quad", (w * 0.94, 0.06, 1), TRIM)]))
    return obj("Box%d" % index, (x, y + h / 2, 0), components=[
        comp("RigidBody", mass=r3(w * h), lockDepth=True),
        comp("BoxCollider", size=vec(w, h, depth)),
        shape("box", (w, h, depth), color),
        comp("clearBox", explosionShot={"template": FOLDER + "/burst"}),
    ], children=kids, tag="BoxRemov")


def loader_object(x, y):
    length, height, depth = LOADER
    yellow = [0.98, 0.74, 0.12, 1]
    dark = [0.15, 0.15, 0.17, 1]
    glass = [0.55, 0.8, 0.95, 1]
    kids = [
        obj("Cab", (-0.25, height / 2 + 0.22, 0), components=[shape("box", (0.55, 0.45, depth * 0.8), yellow)]),
        obj("Window", (-0.25, height / 2 + 0.24, -0.37), components=[shape("quad", (0.4, 0.28, 1), glass)]),
        obj("Fork", (length / 2 + 0.12, -0.15, 0), components=[shape("box", (0.3, 0.08, depth * 0.7), dark)]),
        obj("Mast", (length / 2 - 0.02, 0.2, 0), components=[shape("box", (0.08, 0.75, depth * 0.7), dark)]),
        obj("WheelBack", (-0.38, -height / 2 + 0.05, -0.46), (90, 0, 0), [shape("cylinder", (0.42, 0.1, 0.42), dark)]),
        obj("WheelFront", (0.38, -height / 2 + 0.05, -0.46), (90, 0, 0), [shape("cylinder", (0.42, 0.1, 0.42), dark)]),
    ]
    return obj("LoaderPlayer", (x, y + height / 2, 0), components=[
        comp("RigidBody", mass=2, lockDepth=True),
        comp("BoxCollider", size=vec(*LOADER)),
        shape("box", LOADER, yellow),
        comp("LoaderPlayer", rbGO={"ref": "LoaderPlayer"}),
    ], children=kids)


def build_level(level, layout):
    kids = [box_object(i + 1, *b) for i, b in enumerate(layout.boxes)]
    kids.append(loader_object(*layout.loader))
    return template(obj("level%02d" % level, children=kids))


def build_burst():
    return template(obj("burst", components=[
        # Big, quick pieces: the burst must read on a phone at arm's length, over the pile it leaves.
        comp("ParticleEffect", burstMin=10, burstMax=14, lifetime=0.8, color=[1.0, 0.74, 0.3, 1], playOnStart=True,
             size=3.0, speed=1.3)
    ]))


# ---------------------------------------------------------------------------
# The scene.


def scenery():
    sky = [0.56, 0.8, 0.96, 1]
    kids = [
        obj("Sky", (CENTRE, 10, 60), components=[shape("quad", (260, 120, 1), sky)]),
        obj("Sun", (9, 16, 50), components=[shape("sphere", (5, 5, 5), [1, 0.9, 0.45, 1])]),
        obj("HillFar", (-14, -8, 45), components=[shape("sphere", (40, 22, 6), [0.5, 0.74, 0.47, 1])]),
        obj("HillNear", (16, -9, 40), components=[shape("sphere", (38, 20, 6), [0.4, 0.66, 0.4, 1])]),
        obj("Field", (CENTRE, -0.02, 21.5), components=[shape("box", (260, 0.04, 40), [0.42, 0.68, 0.36, 1])]),
        obj("Kerb", (CENTRE, -0.05, 1.6), components=[shape("box", (260, 0.12, 0.2), [0.85, 0.85, 0.82, 1])]),
        obj("Soil", (CENTRE, -1.6, -0.95), components=[shape("box", (260, 1.2, 1.2), [0.5, 0.35, 0.22, 1])]),
        obj("Clay", (CENTRE, -3.7, -0.95), components=[shape("box", (260, 3.0, 1.2), [0.44, 0.3, 0.19, 1])]),
        obj("Rock", (CENTRE, -15.2, -0.95), components=[shape("box", (260, 20, 1.2), [0.37, 0.26, 0.17, 1])]),
    ]
    clouds = [(-6, 10, 35), (4, 13, 38), (-1, 17, 42), (8, 8, 36), (-9, 15, 40)]
    for i, (x, y, z) in enumerate(clouds):
        puffs = [obj("Puff%d" % k, (dx, dy, 0), components=[shape("sphere", (d, d, d), [1, 1, 1, 1])])
                 for k, (dx, dy, d) in enumerate([(-1.2, 0, 1.8), (0, 0.4, 2.4), (1.3, 0, 1.7)])]
        kids.append(obj("Cloud%d" % (i + 1), (x, y, z), children=puffs))
    for i, x in enumerate(range(-16, 17, 2)):
        kids.append(obj("Dash%d" % (i + 1), (x + 0.5, -0.25, -0.51),
                        components=[shape("quad", (1, 0.08, 1), [0.96, 0.9, 0.55, 1])]))
    for i, (x, y) in enumerate([(-3.6, -2.2), (2.4, -3.4), (-1.2, -5.0), (4.6, -1.8), (-5.2, -4.3)]):
        kids.append(obj("Stone%d" % (i + 1), (x, y - 0.5, -1.6),
                        components=[shape("sphere", (0.5, 0.32, 0.1), [0.55, 0.45, 0.36, 1])]))
    return obj("Scenery", children=kids)


def ground():
    pallet_w = PALLET_X[1] - PALLET_X[0]
    road = obj("Road", (CENTRE, -0.5, 0), components=[
        comp("BoxCollider", size=[140, 1, 3]),
        shape("box", (140, 1, 3), [0.3, 0.31, 0.34, 1]),
        comp("Doroga"),
    ])
    platform = obj("Platform", (CENTRE, PALLET_TOP / 2, 0), components=[
        comp("BoxCollider", size=vec(pallet_w, PALLET_TOP, 1.4)),
        shape("box", (pallet_w, PALLET_TOP, 1.4), [0.33, 0.72, 0.36, 1]),
        comp("Platforma"),
    ], children=[obj("Stripe", (0, 0, -0.71), components=[shape("quad", (pallet_w, 0.08, 1), [0.9, 0.97, 0.7, 1])])])
    return [road, platform, safe_zone()]


def safe_zone():
    """The band the loader must stay in, shown: a stripe along the road's face and a post at each end."""
    left, right = BAND
    paint = [0.96, 0.96, 0.9, 1]
    red = [0.9, 0.25, 0.22, 1]
    kids = [obj("Stripe", ((left + right) / 2, -0.1, -1.51), components=[shape("quad", (right - left, 0.12, 1), paint)])]
    for name, x in (("PostLeft", left), ("PostRight", right)):
        kids.append(obj(name, (x, 1.1, 0.95), components=[shape("box", (0.08, 2.2, 0.08), paint)], children=[
            obj("Flag", (0, 0.95, -0.05), components=[shape("quad", (0.3, 0.3, 1), red)]),
            obj("Foot", (0, -1.2, -2.47), components=[shape("quad", (0.1, 0.28, 1), red)]),
        ]))
    return obj("SafeZone", children=kids)


def canvas():
    bar = obj("BoxBar", components=[
        rect((0.5, 1), (0.5, 1), (0, -320), (640, 44)),
        comp("Image", color=[0.2, 0.14, 0.09, 0.85]),
    ], children=[
        obj("Fill", components=[rect((0, 0), (1, 1), (0, 0)),
                                comp("Image", color=[0.98, 0.74, 0.12, 1], fillAmount=1, fillDirection="Horizontal")]),
        obj("Count", components=[rect((1, 0.5), (1, 0.5), (70, 0), (120, 80)), text_label("0", 52)]),
        obj("EndText", components=[rect((0, 0.5), (0, 0.5), (-70, 0), (120, 80)), text_label("", 52)]),
    ])
    # In landscape the layout shrinks but the text does not: each hint gets a line as wide as it needs.
    hints = [
        obj("TapText", components=[rect((0.5, 0), (0.5, 0), (0, 200), (1000, 90)),
                                   landscape_rect((0.5, 0), None, (0, 200), (2400, 90)),
                                   text_label("Tap a box to clear it", 60, (1, 0.96, 0.85, 1))]),
        obj("MoveText", components=[rect((0.5, 0), (0.5, 0), (0, 110), (1000, 90)),
                                    landscape_rect((0.5, 0), None, (0, 110), (2400, 90)),
                                    text_label("Set the loader down on the green pallet", 48, (1, 0.96, 0.85, 1))]),
    ]
    complete = KIT.end_card("LevelComplete", "NextLevelGame5", "Well done!",
                            [card_button("Next", "Next level", "NextLevevel")],
                            lines=[("Text", "Level 1 Complete")], confetti=True)
    # Its "Text" is the loss's reason (LossReasonText writes it), kept where the game's code finds it.
    restart = KIT.end_card("LevelRestart", "RestartLevelGame5", "Oops! Try again",
                           [card_button("Restart", "Restart", "RestartLev", CARD_RETRY)],
                           lines=[("Text", "The loader must not touch the road", CARD_LOSS_INK)])
    # Why this loss: written when the panel shows.
    restart["components"].append(comp("LossReasonText", loaderFall={"ref": "LevelController"},
                                      label={"ref": "Canvas/LevelRestart/Text"},
                                      roadText="The loader touched the road", bandText="The loader left the safe zone",
                                      fallText="The loader fell off the road"))
    back = button("Back", (0, 1), (160, -180), (240, 150), [0.93, 0.36, 0.33, 1], "Hub", 48, "Canvas/Back", "MoveMenu",
                  "MenuStart", [comp("MoveMenu", nameMenu="Hub")], pivot=None)
    # The first play's hint (FirstPlayHint on LevelController), under the box bar: a label, so taps reach the boxes.
    hint = obj("Hint", active=False, components=[rect((0.5, 1), (0.5, 1), (0, -460), (1000, 160)),
                                                 landscape_rect((0.5, 1), None, (0, -460), (2400, 200)),
                                                 comp("Image", color=[0.12, 0.16, 0.24, 0.82]), text_label("", 50)])
    level_text = obj("LevelText", components=[rect((0.5, 1), (0.5, 1), (0, -180), (480, 120)),
                                              text_label("LEVEL 1", 80, (0.1, 0.12, 0.18, 1))])
    # With it, a hand tapping the first box to clear until that box is first tapped.
    return KIT.canvas([level_text, bar, back] + hints + [hint, KIT.first_move_hand(), complete, restart])


# The hint's target on level 1: the first box of the level's recorded winning order, the one the bot
# taps first (games/clearbox/clearbox_orders.txt; a test holds the two together). Each box leaves the
# template for the scene root, so its path is its name.
FIRST_MOVE = "Box4"


def build_scene():
    table = [{"template": "%s/level%02d" % (FOLDER, max(1, n))} for n in range(LEVELS + 1)]
    controller = obj("LevelController", components=[comp(
        "LevelController",
        _doroga={"ref": "Road"}, _platforma={"ref": "Platform"},
        uiFillImage={"ref": "Canvas/BoxBar/Fill"}, uiStartText={"ref": "Canvas/BoxBar/Count"},
        uiEndText={"ref": "Canvas/BoxBar/EndText"},
        levelCompleteText={"ref": "Canvas/LevelComplete/Text"},
        _levelRestart={"ref": "Canvas/LevelRestart"}, _levelComplete={"ref": "Canvas/LevelComplete"},
        _buildPoint={"ref": "BuildPoint"}, _levelGame=table, levelCauntText={"ref": "Canvas/LevelText"},
        _tapText={"ref": "Canvas/TapText"}, _moveText={"ref": "Canvas/MoveText"}),
        comp("FirstPlayHint", storedKey="hintClearBox", levelKey="Game5ClearBox",
             text="Tap the crates away and set the loader down on the green pallet", label={"ref": "Canvas/Hint"},
             hand={"ref": "Canvas/Hand"}, targetPath=FIRST_MOVE),
        comp("LoaderFall", levelController={"ref": "LevelController"}, fallHeight=FALL_HEIGHT)])
    camera = obj("Main Camera", (CENTRE, 6, -14), components=[
        comp("Camera", fieldOfView=60, minAspect=9 / 16, background=[0.56, 0.8, 0.96, 1], far=300),
        comp("CameraControl", offset=vec(CENTRE, 2.6, -14), camPositionSpeed=5),
    ], tag="MainCamera", rotation=(4, 0, 0))
    return scene_doc([KIT.sound_manager(), obj("BuildPoint"), controller] + ground() + [camera, scenery(), canvas()],
                     PHYSICS, look={"palette": "box clearing"})


def build(args):
    files = Files()
    for n, layout in enumerate(level_layouts(), start=1):
        files.template("%s/level%02d" % (FOLDER, n), build_level(n, layout),
                       "level %2d: %-20s %2d boxes" % (n, layout.title, len(layout.boxes)))
    files.template(FOLDER + "/burst", build_burst())
    files.scene("Game5_ClearBox", build_scene())
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
