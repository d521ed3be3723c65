#!/usr/bin/env python3
"""Writes the draw-path parking game: one template per level and the level scene.

    tools/levelgen/parking_levels.py            # rewrite the files under content/
    tools/levelgen/parking_levels.py --check    # fail if the files differ from what it would write
    tools/levelgen/parking_levels.py --list     # name the files (a line on each level), write nothing

A level is a parking lot seen from behind and above: trucks waiting at the
near end, a painted spot in each truck's colour, concrete barriers, coins on
the way. The lot is LOT_W x LOT_L units on the x-z plane (y up, +z away from
the camera, the top of a portrait screen). Each level is written out of the
LEVELS table below by hand-picked positions, so the output is the same on
every run. The generated files are committed; change this script and rerun
it rather than editing them by hand.

Sizes the levels keep to, so that a truck can be driven everywhere a path
can be drawn: a truck is 2 x 4 units and turns on the spot, so it sweeps a
circle of about 2.2 units; lanes between barriers are at least 6 units wide,
spots side by side are at least 4.4 units apart, and no truck starts within
2.6 units of a barrier, another truck or the edge of the lot.

A press on a truck puts its first point on the ground under the finger, and
the truck is set there when it drives off: up to 3.8 units from where it
stands. So trucks one behind the other stand at least 7.5 units apart, and
walls keep that reach from every truck; `minihaul validate` checks it from
both preset views. Each spot is a bay closed behind by a wall tagged
"Barrier" (BAY_BACK), which faces the way in: a path that runs on through a
spot crashes.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (FILL_CENTRED, PHYSICS, Files, Kit, card_button, comp, image, main, model, scene_doc,  # noqa: E402
                       template, text_label)

KIT = Kit(fill=FILL_CENTRED)
obj, shape, ui, label, button = KIT.obj, KIT.shape, KIT.ui, KIT.label, KIT.button
SCENE = "Game11_DrawDrive"
FOLDER = "parking"
LAST_LEVEL = 24
SURFACE_LAYER = "DrawSurface"

LOT_W, LOT_L = 16.0, 28.0
TRUCK_H = 1.0  # the anchor's height above the ground: CarObject.height
# A bay's back wall stands this far behind the spot's centre (its own +z): a
# truck parked in the middle is a unit clear of it and turns clear of it.
BAY_BACK = 3.15

ASPHALT = [0.25, 0.27, 0.31, 1]
CURB = [0.78, 0.8, 0.84, 1]
GRASS = [0.38, 0.62, 0.36, 1]
PAINT = [0.92, 0.93, 0.95, 1]
TRUCKS = {  # name: (body colour, cab colour)
    "TruckRed": ([0.9, 0.3, 0.28, 1], [0.98, 0.86, 0.82, 1]),
    "TruckBlue": ([0.25, 0.52, 0.92, 1], [0.84, 0.9, 0.98, 1]),
    "TruckYellow": ([0.98, 0.78, 0.2, 1], [0.99, 0.95, 0.82, 1]),
    "TruckGreen": ([0.3, 0.76, 0.42, 1], [0.85, 0.96, 0.87, 1]),
}
ORDER = ["TruckRed", "TruckBlue", "TruckYellow", "TruckGreen"]


def L(trucks, barriers=(), coins=(), sync=False, note=""):
    """A level: trucks as (x, z, yaw, spot x, spot z, spot yaw); barriers as (x, z, width, depth)."""
    return {"trucks": trucks, "barriers": barriers, "coins": coins, "sync": sync, "note": note}


# Corridor walls used by the levels whose trucks must go in order.
CORRIDOR = ((-5.5, 0, 5, 12), (5.5, 0, 5, 12))

LEVELS = {
    1: L([(0, -9, 0, 0, 8, 0)], coins=[(0, -1)], note="tutorial: one truck, straight up"),
    2: L([(-4, -9, 0, 4, 8, 0)], coins=[(0, 0)], note="one truck, across"),
    3: L([(0, -9, 0, 0, 9, 0)], barriers=[(0, 0, 4, 1.2)], coins=[(-5, 0), (5, 0)], note="round a barrier"),
    4: L([(4.5, -10, 0, -4.5, 9, 0)], barriers=[(-3.5, -3, 9, 1.2), (3.5, 4, 9, 1.2)], coins=[(4.5, 0.5)],
         note="slalom"),
    5: L([(0, 0.5, 0, 0, -11, 180)], barriers=[(0, -6, 4, 1.2)], coins=[(5.5, -4)], note="turn back behind a wall"),
    6: L([(-4.4, -10, 0, 4.4, 9, 0), (4.4, -10, 0, -4.4, 9, 0)], coins=[(0, 0)], note="two trucks, swap sides"),
    7: L([(-4.4, -10, 0, -4.4, 9, 0), (4.4, -10, 0, 4.4, 9, 0)], barriers=[(0, 0, 4, 8)],
         coins=[(-4.4, 0), (4.4, 0)], note="two trucks, a block between"),
    8: L([(0, -12, 0, -4.4, 10, 0), (0, -4.5, 0, 4.4, 10, 0)], barriers=((-5.5, 1, 5, 8), (5.5, 1, 5, 8)),
         coins=[(0, 2)], note="one corridor: the front truck first"),
    9: L([(-4.4, -9, 0, -4.4, 9, 0), (4.4, -9, 0, 4.4, 9, 0)], barriers=[(0, 0, 2, 14)],
         coins=[(-4.4, 0), (4.4, 3)], sync=True, note="sync: two lanes"),
    10: L([(-4.4, -11, 0, 0, 9, 0), (4.4, -11, 0, 4.4, 10, 0)], barriers=CORRIDOR, coins=[(0, 3)],
          note="a spot at the corridor's mouth: the far truck first"),
    11: L([(-4.4, -10, 0, -4.4, 9, 0), (4.4, -10, 0, 4.4, 9, 0)], barriers=[(0, 0, 4, 8)],
          coins=[(-4.4, -2), (4.4, -2)], sync=True, note="sync: two lanes round a block"),
    12: L([(-4.4, -10, 0, 4.4, -10, 180), (4.4, 9, 180, -4.4, 9, 0)], barriers=[(0, 0, 6, 1.2)],
          coins=[(-5.5, 0), (5.5, 0)], note="two trucks, opposite ends"),
    13: L([(-4.4, -10, 0, -4.4, 10, 0), (0, -10, 0, 0, 10, 0), (4.4, -10, 0, 4.4, 10, 0)],
          coins=[(0, 0)], note="three trucks, straight"),
    14: L([(-4.4, -10, 0, 4.4, 10, 0), (0, -10, 0, 0, 10, 0), (4.4, -10, 0, -4.4, 10, 0)],
          coins=[(-4.4, 0), (4.4, 0)], note="three trucks, the outer two cross"),
    15: L([(-4.4, -10, 0, -4.4, 10, 0), (4.4, -4, 0, 4.4, 10, 0)], barriers=[(0, 0, 2, 16)],
          coins=[(-4.4, 0), (4.4, 4)], sync=True, note="sync: staggered starts"),
    16: L([(0, -10, 0, 0, 2, 0), (-4.4, -10, 0, 4.4, 10, 0), (4.4, -10, 0, -4.4, 10, 0)],
          coins=[(-5, 2), (5, 2)], note="a spot in the middle of the lot"),
    17: L([(-4.4, -10, 0, 0, 10, 0), (4.4, -10, 0, -4.4, 10, 0), (0, -4, 0, 4.4, 10, 0)],
          barriers=[(-5.5, 3, 5, 1.2), (5.5, 3, 5, 1.2)], coins=[(0, 3)], note="three trucks through a gap"),
    18: L([(-5, -10, 0, -5, 10, 0), (0, -10, 0, 0, 10, 0), (5, -10, 0, 5, 10, 0)],
          coins=[(-5, 2), (5, -2)], sync=True, note="sync: three lanes"),
    19: L([(-4.4, -10, 0, 0, 10, 0), (0, -10, 0, 4.4, 10, 0), (4.4, -10, 0, -4.4, 10, 0)],
          barriers=[(0, 1, 5, 5)], coins=[(-5.5, 1), (5.5, 1)], note="three trucks round a block"),
    20: L([(-4.4, -10, 0, 4.4, 0, 90), (4.4, -10, 0, -4.4, 0, 270), (0, 10, 180, 0, -9, 180)],
          coins=[(0, 0), (0, 5)], note="three trucks, side spots"),
    21: L([(-4.4, -12, 0, -4.4, 10, 0), (4.4, -12, 0, 4.4, 10, 0), (-4.4, -4, 0, 5.5, 2, 90),
           (4.4, -4, 0, -5.5, 2, 270)], coins=[(0, 0)], note="four trucks, two rows"),
    22: L([(-5, -10, 0, -5, 10, 0), (0, -5, 0, 0, 10, 0), (5, -10, 0, 5, 10, 0)],
          coins=[(0, 3), (-5, 0), (5, 0)], sync=True, note="sync: three lanes, staggered, coins"),
    23: L([(-4.4, -12, 0, 5.5, 2, 90), (4.4, -12, 0, -5.5, 2, 270), (-4.4, -4, 0, 4.4, 10, 0),
           (4.4, -4, 0, -4.4, 10, 0)], coins=[(0, 0), (0, 7)], note="four trucks, two rows, crossing"),
    24: L([(-4.4, -10, 0, 4.4, 10, 0), (0, -12, 0, -4.4, 10, 0), (4.4, -10, 0, 0, 10, 0),
           (0, -4, 0, -5.5, -3, 0)], barriers=[(-5.5, 3, 5, 1.2), (5.5, 3, 5, 1.2)], coins=[(0, 7), (0, -1)],
          note="four trucks through a gap"),
}
LEVELS[0] = LEVELS[1]  # the very first entry builds element 0: the tutorial level


def box(name, position, size, color, yaw=0.0, kind="box"):
    return obj(name, position, [0, yaw, 0], [shape(kind, size, color)])


def look(name, position, reference, color=None, scale=None):
    """An object that only shows a model (tools/models/generate.py), tinted by `color` when given."""
    return obj(name, position, None, [model(reference, color)], scale=scale)


def ground(sync, truck_names):
    """The drawing surface: the lot's asphalt on its own layer, with the grass and curbs around it."""
    curbs = [box("Curb", [x, 0.1, 0], [0.4, 0.2, LOT_L + 0.4], CURB) for x in (-LOT_W / 2 - 0.2, LOT_W / 2 + 0.2)]
    curbs += [box("Curb", [0, 0.1, z], [LOT_W + 0.8, 0.2, 0.4], CURB) for z in (-LOT_L / 2 - 0.2, LOT_L / 2 + 0.2)]
    return obj("Ground", [0, -0.5, 0], None, [
        shape("box", [LOT_W, 1, LOT_L], ASPHALT),
        {"type": "BoxCollider", "fields": {"size": [LOT_W, 1, LOT_L]}},
        {"type": "Ground", "fields": {"syncMode": sync, "gizmoEnable": False,
                                     "carObjects": [{"ref": n} for n in truck_names]}},
    ], [obj("Grass", [0, -0.05, 0], None, [shape("box", [90, 0.8, 120], GRASS, "grass")]),
        obj("Curbs", [0, 0.5, 0], None, None, curbs)], layer=SURFACE_LAYER)


def truck(name, x, z, yaw):
    body, cab = TRUCKS[name]
    wheels = [look("Wheel", [sx * 1.0, -0.55, sz], "parking/truck#Wheel") for sx in (-1, 1) for sz in (-1.2, 1.2)]
    return obj(name, [x, TRUCK_H, z], [0, yaw, 0], [
        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"size": [1.8, 1.6, 3.8], "isTrigger": True}},
        {"type": "CarObject", "fields": {"lineWidth": 0.35, "lineHeight": 0.03, "material": body,
                                         "brushSize": 0.2, "showBrush": False}},
    ], [look("Cargo", [0, 0.2, -0.45], "parking/truck#Cargo", body),
        look("Cab", [0, 0.05, 1.45], "parking/truck#Cab", cab),
        look("Window", [0, 0.35, 1.96], "parking/truck#Window")] + wheels, tag="Truck")


def bay_back():
    """The wall that closes a bay behind its back line: a truck cannot drive on through its spot."""
    return obj("Back", [0, 0.6, BAY_BACK], None, [
        model("parking/bay#Wall"),
        {"type": "BoxCollider", "fields": {"size": [3.26, 1.2, 0.5]}},
    ], tag="Barrier")


def spot(i, name, x, z, yaw):
    body, _ = TRUCKS[name]
    lines = [look("Paint", [sx * 1.45, 0.02, 0], "parking/bay#Side", body) for sx in (-1, 1)]
    lines.append(look("Paint", [0, 0.02, 2.45], "parking/bay#End", body))
    lines.append(bay_back())
    frame = box("Frame", [0, 0.03, 0], [2.7, 0.04, 4.7], [1, 1, 1, 0.55])
    frame["active"] = False
    confetti = [obj("Confetti%d" % k, [0, 1.5, 0], None, [{"type": "ParticleEffect", "fields": {
        "burstMin": 40, "burstMax": 60, "lifetime": 1.8, "color": c, "playOnStart": True}}], active=False)
        for k, c in enumerate((body, [1, 0.9, 0.3, 1]))]
    path = "Spot%d" % i
    return obj("Spot%d" % i, [x, 0, z], [0, yaw, 0], [
        {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [1.2, 2, 1.6], "isTrigger": True}},
        {"type": "ParkTruck", "fields": {"targetTruck": {"ref": name},
                                         "frameFull": {"ref": path + "/Frame"},
                                         "confettiExplosion": [{"ref": path + "/Confetti0"},
                                                               {"ref": path + "/Confetti1"}]}},
    ], lines + [frame] + confetti, layer="Ignore Raycast")


def barrier(i, x, z, w, d):
    # The block and its cap are unit models stretched to the barrier (the collider is not stretched).
    return obj("Barrier%d" % i, [x, 0.6, z], None, [
        {"type": "BoxCollider", "fields": {"size": [w, 1.2, d]}},
    ], [look("Block", None, "parking/barrier#Block", scale=[w, 1, d]),
        look("Top", [0, 0.62, 0], "parking/barrier#Top", scale=[max(w - 0.3, 0.2), 1, max(d - 0.3, 0.2)])],
        tag="Barrier")


def coin(i, x, z):
    return obj("Coin%d" % i, [x, 1.0, z], [90, 0, 0], [
        model("props/coin"),
        {"type": "SphereCollider", "fields": {"radius": 0.6, "isTrigger": True}},
    ], tag="Coin", layer="Ignore Raycast")


def build_level(n):
    spec = LEVELS[n]
    names = ORDER[:len(spec["trucks"])]
    children = []
    for name, (x, z, yaw, _, _, _) in zip(names, spec["trucks"]):
        children.append(truck(name, x, z, yaw))
    for i, (name, t) in enumerate(zip(names, spec["trucks"])):
        children.append(spot(i + 1, name, t[3], t[4], t[5]))
    children += [barrier(i + 1, *b) for i, b in enumerate(spec["barriers"])]
    children += [coin(i + 1, *c) for i, c in enumerate(spec["coins"])]
    # Last, so that its wake-up step finds the trucks already built.
    children.append(ground(spec["sync"], names))
    summary = "level %2d: %d truck(s)%s, %d barrier(s), %d coin(s) - %s" % (
        n, len(names), ", sync" if spec["sync"] else "", len(spec["barriers"]), len(spec["coins"]), spec["note"])
    return template(obj("level%02d" % n, None, None, None, children)), summary


# ---------------------------------------------------------------------------
# The scene.

def end_panel(name, title, component, method, button_text, color, won):
    """A level-end card; the restart card also says why the level was lost, in its "Reason" label."""
    return KIT.end_card(name, component, title, [card_button("Press", button_text, method, color)],
                        level_key="Game11DrawDrive", coin_key="CoinGame11", reason=not won, confetti=won)


# Where level 1's red truck and its spot are seen as the level opens: the
# share of the screen's height from its bottom (the camera's field of view is
# vertical, so these hold on every screen shape), and the canvas units from
# the truck to the spot on the 9:16 reference screen.
TUTORIAL_TRUCK_SCREEN_Y = 0.296
TUTORIAL_TRUCK_TO_SPOT = 682
HAND_TIP = 35  # canvas units from the centre of the hand's picture up to its fingertip


def hand():
    """The tutorial hand: its fingertip presses on the red truck and slides up the lot to its spot, five
    times there and back (11 s: long enough for a newcomer to look, then try), so the drag is seen to
    start on the truck."""
    return ui("Hand", [0.5, TUTORIAL_TRUCK_SCREEN_Y], [0.5, TUTORIAL_TRUCK_SCREEN_Y], [0.5, 0.5], [0, -HAND_TIP],
              [120, 120], [
        image([1, 1, 1, 0.85]),
        {"type": "HandMove", "fields": {"_handM": {"ref": "Canvas/Hand"}, "_finishX": 0,
                                        "_finishY": TUTORIAL_TRUCK_TO_SPOT - HAND_TIP,
                                        "_timeMove": 1.1, "_countTap": 10}},
    ], active=False)


def camera():
    """The orbit camera under its pivot, posed as its orbit will hold it, and the two snap directions."""
    cam = obj("Main Camera", [0, 0, -38], None, [
        {"type": "Camera", "fields": {"fieldOfView": 60, "near": 0.5, "far": 300, "background": [0.5, 0.72, 0.86, 1]}},
        {"type": "InputManager", "fields": {"inputType": "Automatic"}},
        {"type": "CameraOrbit", "fields": {
            "minDistance": 26, "maxDistance": 46, "minHeightAngle": 40, "maxHeightAngle": 80,
            "mouseSensitivity": 1.5, "localRotation": [0, 62, 0], "cameraDistance": 38,
            "snapPoints": [{"ref": "SnapPoints/South"}, {"ref": "SnapPoints/North"}]}},
    ], tag="MainCamera")
    pivot = obj("Camera pivot", [0, 0, 0], [62, 0, 0], None, [cam])
    snaps = obj("SnapPoints", None, None, None, [
        obj("South", None, None, [{"type": "SnapPoint", "fields": {"pivot": 90, "angle": 60, "orbitDampening": 2}}]),
        obj("North", None, None, [{"type": "SnapPoint", "fields": {"pivot": 270, "angle": 60,
                                                                   "orbitDampening": 2}}]),
    ])
    return pivot, snaps


def build_scene():
    table = [{"template": "%s/level%02d" % (FOLDER, n)} for n in range(LAST_LEVEL + 1)]
    hud_text = [0.1, 0.12, 0.16, 1]
    # Every touch target sits below the phone's status band (the top 4 %).
    back = button("Back", [0, 1], [160, -180], [240, 150], [0.93, 0.36, 0.33, 1], "Hub", 48, "Canvas/Back",
                  "MoveMenu", "MenuStart")
    back["components"].append(comp("MoveMenu", nameMenu="Hub"))
    # A phone has no secondary button to clear a bad path: this plays the level again, below the lot.
    retry = button("Retry", [0.5, 0], [0, 140], [360, 140], [0.3, 0.45, 0.8, 1], "Retry", 52, "Canvas/Retry",
                   "MoveMenu", "MenuStart")
    retry["components"].append(comp("MoveMenu", nameMenu=SCENE))
    coin_text = label("CoinText", "0", 64, hud_text, anchor=(1, 1), position=(-130, -180), size=(160, 110))
    coin_text["components"].append(comp("CoinFlight", coin={"ref": "Canvas/FlyingCoin"}))
    canvas = KIT.canvas([
        ui("TopBar", [0, 1], [1, 1], [0.5, 1], [0, 0], [0, 280], [image([1, 1, 1, 0.6])]),
        label("LevelText", "LEVEL", 72, hud_text, anchor=(0.5, 1), position=(0, -180), size=(600, 120)),
        ui("CoinIcon", [1, 1], [1, 1], [0.5, 0.5], [-250, -180], [70, 70],
           [image([1, 1, 1, 1], sprite="images/coin.png")]),
        coin_text,
        back,
        retry,
        # The first play's hint (FirstPlayHint on LevelController): a label, so a press reaches the truck under it.
        ui("Hint", [0.5, 1], [0.5, 1], [0.5, 1], [0, -320], [1000, 150],
           [image([0.04, 0.07, 0.1, 0.78]), text_label("", 50)], active=False),
        hand(),
        KIT.flying_coin(),
        end_panel("LevelComplete", "Parked!", "NextLevelGame11DrawDrive", "NextLevel", "Next level",
                  [0.25, 0.75, 0.35, 1], True),
        end_panel("LevelRestart", "Try again!", "RestartLevelGame11DrawDrive", "RestartLevels", "Restart",
                  [0.93, 0.36, 0.33, 1], False),
    ])
    pivot, snaps = camera()
    objects = [
        KIT.sound_manager(),
        obj("LevelGenerator", None, None, [{"type": "LevelGeneratorGame11DrawDrive", "fields": {
            "_buildPoint": {"ref": "BuildPoint"}, "_levelCar": table}}]),
        obj("BuildPoint"),
        pivot,
        snaps,
        obj("LevelController", None, None, [
            {"type": "GameManagerGame11DrawDrive", "fields": {
                "_levelComplete": {"ref": "Canvas/LevelComplete"}, "_levelRestart": {"ref": "Canvas/LevelRestart"},
                "levelText": {"ref": "Canvas/LevelText"}, "coinText": {"ref": "Canvas/CoinText"},
                "crashEffect": {"ref": "CrashEffect"},
                "crashReason": "A truck crashed", "missedReason": "A truck is not in its spot"}},
            {"type": "EducationGame11DrawDrive", "enabled": False, "fields": {"_handM": [{"ref": "Canvas/Hand"}]}},
            {"type": "FirstPlayHint", "fields": {
                "storedKey": "hintParking", "levelKey": "Game11DrawDrive",
                "text": "Press on a truck and drag to its coloured spot", "label": {"ref": "Canvas/Hint"}}},
        ]),
        KIT.crash_effect((0.93, 0.36, 0.33, 1), shake_amount=0.15),
        canvas,
    ]
    return scene_doc(objects, PHYSICS, look={"palette": "parking"})


def build(args):
    files = Files()
    for n in range(LAST_LEVEL + 1):
        doc, summary = build_level(n)
        files.template("%s/level%02d" % (FOLDER, n), doc, summary)
    files.scene(SCENE, build_scene())
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
