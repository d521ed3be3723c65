#!/usr/bin/env python3
"""Writes the truck-assembly levels: one template per truck and the two level scenes.

    tools/levelgen/assembly_levels.py            # rewrite the files under content/
    tools/levelgen/assembly_levels.py --check    # fail if the files differ from what it would write
    tools/levelgen/assembly_levels.py --list     # name the files (a line on each level), write nothing

Every level is a different truck: its body type, cabin style, facing, length,
wheel size, colours and tray layout come from the level number, so the output
is the same on every run. The generated files are committed; change this
script and rerun it rather than editing them by hand.

Coordinates. The level scenes' build point is the world origin and the main
camera is orthographic with half-height 8 and at least 9 units across, so on
the 450 x 800 portrait screen the view spans x in [-4.5, 4.5] and y in
[-8, 8]; a taller phone sees more above and below, a landscape window more at
the sides, so the play area is whole on every shape. The band above y = 5.3
belongs to the HUD. The truck stands across the width in the upper half, the
tray of parts below it in a grid. A truck is designed in its own frame (x
along the truck, y up from the ground); its parts' sizes are the sizes they
have on the truck, which is what scaleLevel gives a part, so in the tray a
part is drawn at tray scale / scaleLevel of that. Every part's collider
reaches a margin past its drawing and is at least a finger wide.
"""

import colorsys
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (FILL_CENTRED, Files, Kit, button_component, card_button, dump_compact, image, main,  # noqa: E402
                       r3, scene_doc, template, text_label)
from truck_look import GRASS, SILHOUETTE, dress, model_bounds, model_objects  # noqa: E402

KIT = Kit(fill=FILL_CENTRED)
ui, label = KIT.ui, KIT.label
INK = (0.1, 0.1, 0.12, 1.0)  # the HUD's dark text

VIEW_HALF_W = 4.5
VIEW_HALF_H = 8.0
PLAY = (-4.35, -7.75, 4.35, 5.3)  # x0, y0, x1, y1: the portrait screen below the HUD
TRUCK_BOTTOM = 0.9                # the truck's region is above this, the tray below
GAP = 0.4                         # between the tray and the truck
GRAB_MARGIN = 0.25                # world units a part can be taken by outside its drawing
MIN_GRAB = 1.0                    # world units: 50 px on the 450 px wide phone, 7% is 31.5 px

VARIANTS = {
    1: {"folder": "truck1", "scene": "Game1Level", "manager": "GameManagerGame1", "levels": 32,
        "parts": 8, "menu": "Game1Menu", "next": "NextLevelGame1", "plate": True, "seed": 1000,
        "counter": "levelTruckGame1", "hint": "hintGame1", "palette": "truck assembly"},
    2: {"folder": "truck2", "scene": "Game2Level", "manager": "GameManagerGame2", "levels": 21,
        "parts": 6, "menu": "Game2Menu", "next": "NextLevelGame2", "plate": False, "seed": 2000,
        "counter": "levelTruckGame2", "hint": "hintGame2", "palette": "truck assembly 2"},
}
HINT = "Drag the parts onto the truck"

BODIES = ["box", "tanker", "dump", "flatbed", "mixer", "container", "fire", "carrier", "garbage", "logger"]
LAYOUTS = ["grid3", "grid4", "grid2"]  # the tray grid's columns


def hsv(h, s, v, a=1.0):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, max(0.0, min(1.0, s)), max(0.0, min(1.0, v)))
    return [r3(r), r3(g), r3(b), a]


# ---------------------------------------------------------------------------
# Truck design: parts in the truck's frame, facing +x (mirrored afterwards).

class Part:
    def __init__(self, name, cx, cy):
        self.name = name
        self.cx, self.cy = cx, cy
        self.elements = []  # (kind, x, y, w, h, color, order, angle) relative to the part's centre

    def rect(self, x, y, w, h, color, order, angle=0.0):
        self.elements.append(("rect", x, y, w, h, color, order, angle))
        return self

    def circle(self, x, y, d, color, order):
        self.elements.append(("circle", x, y, d, d, color, order, 0.0))
        return self

    def ellipse(self, x, y, w, h, color, order, angle=0.0):
        self.elements.append(("circle", x, y, w, h, color, order, angle))
        return self

    def bounds(self):
        """Half extents of the part around its centre (rotation counted)."""
        hx = hy = 0.0
        for kind, x, y, w, h, _c, _o, angle in self.elements:
            a = math.radians(angle)
            ex = abs(w / 2 * math.cos(a)) + abs(h / 2 * math.sin(a))
            ey = abs(w / 2 * math.sin(a)) + abs(h / 2 * math.cos(a))
            hx = max(hx, abs(x) + ex)
            hy = max(hy, abs(y) + ey)
        return hx, hy

    def mirrored(self):
        p = Part(self.name, -self.cx, self.cy)
        p.elements = [(k, -x, y, w, h, c, o, -a) for (k, x, y, w, h, c, o, a) in self.elements]
        return p


def part_from_box(name, x0, y0, x1, y1):
    return Part(name, (x0 + x1) / 2, (y0 + y1) / 2)


def design_truck(level, variant, rng, max_len):
    """The parts of one truck, in its own frame, plus its static decoration."""
    body = BODIES[(level * 3 + (0 if variant == 1 else 5)) % len(BODIES)]
    hue = (level * 0.618034 + (0.0 if variant == 1 else 0.31)) % 1.0
    main = hsv(hue, 0.65, 0.9)
    cab_col = hsv(hue + rng.choice([0.08, 0.5, -0.1]), 0.55, 0.85)
    accent = hsv(hue + 0.5, 0.8, 0.95)
    dark = [0.15, 0.15, 0.17, 1.0]
    tyre = [0.12, 0.12, 0.13, 1.0]
    hub = hsv(hue + 0.25, 0.15, 0.85)
    glass = [0.62, 0.84, 0.95, 1.0]
    metal = [0.72, 0.74, 0.78, 1.0]

    length = min(max_len, rng.uniform(6.2, 8.4))
    r = rng.uniform(0.42, 0.6)
    style = rng.choice(["cabover", "bonnet"]) if body not in ("fire", "garbage") else "cabover"
    cw = rng.uniform(1.5, 2.0)
    ch = rng.uniform(1.8, 2.3)
    hood = rng.uniform(0.9, 1.2) if style == "bonnet" else 0.0

    half = length / 2
    chassis_h = 0.34
    chassis_y = r + 0.05
    deck = chassis_y + chassis_h / 2
    parts = []
    decor = []

    # Chassis: the long frame everything sits on.
    chassis = Part("Chassis", 0.0, chassis_y)
    chassis.rect(0, 0, length * 0.94, chassis_h, dark, 2)
    chassis.rect(0, -0.05, length * 0.94 - 0.2, 0.08, metal, 3)

    # Cabin (with its hood when it has a bonnet).
    cab_front = half - hood
    cab_cx = cab_front - cw / 2
    cab = Part("Cabin", 0.0, 0.0)
    x0, x1 = cab_front - cw, half
    cab.cx, cab.cy = (x0 + x1) / 2, deck + ch / 2
    cab.rect(cab_cx - cab.cx, 0, cw, ch, cab_col, 4)
    cab.rect(cab_cx - cab.cx, -ch / 2 + 0.1, cw, 0.2, dark, 5)
    if hood > 0:
        hood_h = ch * 0.48
        cab.rect(half - hood / 2 - cab.cx, -ch / 2 + hood_h / 2, hood, hood_h, cab_col, 4)
        cab.rect(half - 0.06 - cab.cx, -ch / 2 + hood_h / 2, 0.12, hood_h * 0.7, metal, 5)

    # Window in the cabin's upper front.
    ww, wh = cw * 0.48, ch * 0.3
    window = Part("Window", cab_front - 0.18 - ww / 2, deck + ch - 0.25 - wh / 2)
    window.rect(0, 0, ww, wh, glass, 6)
    window.rect(-ww * 0.2, wh * 0.15, ww * 0.18, wh * 0.5, [0.95, 0.98, 1.0, 1.0], 7, 20)

    # Wheels: a single front wheel and a double rear axle, so they differ.
    front = Part("FrontWheel", cab_cx, r)
    front.circle(0, 0, 2 * r, tyre, 8).circle(0, 0, r, hub, 9)
    rear_x = -half + 0.35 + 2 * r
    rear = Part("RearWheels", rear_x, r)
    for dx in (-(r + 0.05), r + 0.05):
        rear.circle(dx, 0, 2 * r, tyre, 8).circle(dx, 0, r, hub, 9)

    # Cargo body between the frame's back end and the cabin.
    cx0, cx1 = -length * 0.47, cab_front - cw - 0.12
    cl = cx1 - cx0
    ccx = (cx0 + cx1) / 2

    def cargo_box(h, color):
        c = Part("Cargo", ccx, deck + h / 2)
        c.rect(0, 0, cl, h, color, 3)
        c.rect(0, -h / 2 + 0.08, cl, 0.16, dark, 4)
        return c

    if body == "box":
        h = rng.uniform(1.9, 2.5)
        cargo = cargo_box(h, main)
        cargo.rect(-cl / 2 + 0.1, 0, 0.06, h - 0.3, dark, 4).rect(-cl / 2 + 0.35, 0, 0.06, h - 0.3, dark, 4)
        extra = Part("Logo", ccx + cl * 0.08, deck + h / 2 + 0.1)
        extra.rect(0, 0, cl * 0.45, h * 0.35, accent, 5).rect(0, 0, cl * 0.3, h * 0.12, [1, 1, 1, 1], 6)
    elif body == "tanker":
        h = rng.uniform(1.5, 1.85)
        cargo = Part("Cargo", ccx, deck + 0.1 + h / 2)
        cargo.rect(0, 0, cl - h, h, metal if level % 2 else main, 3)
        cargo.circle(-(cl - h) / 2, 0, h, metal if level % 2 else main, 3)
        cargo.circle((cl - h) / 2, 0, h, metal if level % 2 else main, 3)
        cargo.rect(0, 0, cl - h, 0.14, accent, 4)
        extra = Part("Hatch", ccx, deck + 0.1 + h + 0.14)
        extra.rect(0, 0, cl * 0.5, 0.12, dark, 5)
        for i in range(3):
            extra.rect((i - 1) * cl * 0.2, 0.1, 0.34, 0.2, accent, 6)
    elif body == "dump":
        h = rng.uniform(1.2, 1.5)
        cargo = cargo_box(h, main)
        cargo.rect(-cl / 2 + 0.12, 0.25, 0.24, h + 0.5, main, 4)
        extra = Part("Load", ccx + 0.15, deck + h + 0.3)
        extra.rect(0, -0.05, cl * 0.75, 0.5, [0.55, 0.42, 0.3, 1.0], 5)
        extra.rect(0, 0.25, cl * 0.45, 0.3, [0.62, 0.5, 0.36, 1.0], 5)
    elif body == "flatbed":
        cargo = Part("Cargo", ccx, deck + 0.3)
        cargo.rect(0, -0.14, cl, 0.32, main, 3)
        for i in range(4):
            cargo.rect(-cl / 2 + 0.15 + i * (cl - 0.3) / 3, 0.26, 0.12, 0.5, dark, 4)
        extra = Part("Crates", ccx, deck + 0.46 + 0.55)
        n = 3 if cl > 3.5 else 2
        cw_ = (cl - 0.6) / n
        for i in range(n):
            hh = 1.1 - 0.2 * (i % 2)
            extra.rect(-cl / 2 + 0.3 + cw_ * (i + 0.5), -0.55 + hh / 2, cw_ - 0.1, hh,
                       hsv(hue + 0.12 * (i + 1), 0.5, 0.75), 5)
    elif body == "mixer":
        h = rng.uniform(1.7, 2.0)
        cargo = Part("Cargo", ccx, deck + 0.1 + h / 2)
        cargo.rect(0, -h / 2 + 0.1, cl, 0.2, dark, 3)
        # A drum tilted up towards the back, with its spiral bands.
        tilt = 9
        cargo.rect(cl * 0.3, -0.2, 0.25, h * 0.55, dark, 3)
        cargo.rect(-cl * 0.3, -0.2, 0.25, h * 0.45, dark, 3)
        cargo.ellipse(0, 0.1, cl * 0.95, h - 0.15, main, 4, -tilt)
        for i in (-1, 0, 1):
            cargo.rect(i * cl * 0.22, 0.1 - i * 0.05, 0.14, (h - 0.3) * 0.8, accent, 5, 65)
        extra = Part("Chute", cx0 + 0.3, deck + 0.3)
        extra.rect(0, 0, 1.3, 0.22, accent, 5, -35)
        extra.rect(-0.5, -0.35, 0.3, 0.12, dark, 6)
    elif body == "container":
        h = rng.uniform(2.1, 2.5)
        cargo = cargo_box(h, main)
        ribs = max(4, int(cl / 0.5))
        for i in range(ribs):
            cargo.rect(-cl / 2 + (i + 0.5) * cl / ribs, 0.05, 0.07, h - 0.3, hsv(hue, 0.7, 0.7), 4)
        extra = Part("Stripe", ccx, deck + h * 0.7)
        extra.rect(0, 0, cl * 0.9, 0.3, accent, 5).rect(0, -0.25, cl * 0.9, 0.1, [1, 1, 1, 1], 5)
    elif body == "fire":
        h = rng.uniform(1.7, 2.0)
        cargo = cargo_box(h, [0.85, 0.12, 0.1, 1.0])
        cargo.rect(0, 0.1, cl, 0.14, [0.95, 0.95, 0.95, 1.0], 4)
        for i in range(3):
            cargo.rect(-cl / 3 + i * cl / 3, -0.25, cl / 3 - 0.2, 0.5, metal, 4)
        extra = Part("Ladder", ccx + 0.2, deck + h + 0.22)
        extra.rect(0, 0.1, cl + 0.6, 0.08, metal, 5).rect(0, -0.1, cl + 0.6, 0.08, metal, 5)
        for i in range(9):
            extra.rect(-(cl + 0.6) / 2 + 0.1 + i * (cl + 0.4) / 8, 0, 0.06, 0.26, metal, 5)
    elif body == "carrier":
        cargo = Part("Cargo", ccx, deck + 1.15)
        cargo.rect(0, -1.0, cl, 0.22, main, 3).rect(0, 0.35, cl, 0.18, main, 3)
        for i in range(3):
            cargo.rect(-cl / 2 + 0.1 + i * (cl - 0.2) / 2, -0.3, 0.14, 1.3, dark, 4)
        extra = Part("Car", ccx, deck + 1.15 + 0.44 + 0.4)
        carw = min(2.4, cl * 0.6)
        extra.rect(0, 0.05, carw, 0.45, accent, 5).rect(-carw * 0.05, 0.4, carw * 0.5, 0.32, accent, 5)
        extra.circle(-carw * 0.32, -0.22, 0.36, tyre, 6).circle(carw * 0.32, -0.22, 0.36, tyre, 6)
    elif body == "garbage":
        h = rng.uniform(1.9, 2.3)
        cargo = Part("Cargo", ccx, deck + h / 2)
        cargo.rect(0.3, 0, cl - 0.6, h, main, 3)
        cargo.circle(-cl / 2 + h / 2, 0, h, main, 3)
        cargo.rect(0.3, -h / 2 + 0.08, cl - 0.6, 0.16, dark, 4)
        extra = Part("Bin", cx0 - 0.1, deck + 0.55)
        extra.rect(0, 0, 0.55, 0.8, hsv(hue + 0.33, 0.7, 0.6), 5).rect(0, 0.44, 0.65, 0.1, dark, 6)
    else:  # logger
        cargo = Part("Cargo", ccx, deck + 0.7)
        cargo.rect(0, -0.55, cl, 0.24, dark, 3)
        cargo.rect(-cl / 2 + 0.1, 0.05, 0.16, 1.4, main, 4).rect(cl / 2 - 0.1, 0.05, 0.16, 1.4, main, 4)
        extra = Part("Logs", ccx, deck + 0.85)
        wood = [0.55, 0.36, 0.2, 1.0]
        for row, logs in enumerate((cl - 0.5, cl - 1.1)):
            y = -0.3 + row * 0.45
            extra.rect(0, y, logs, 0.42, wood, 5 + row)
            extra.circle(logs / 2, y, 0.42, [0.75, 0.55, 0.35, 1.0], 6 + row)

    parts += [chassis, cab, cargo, extra, front, rear]
    if variant == 1:
        parts.insert(2, window)
        kind = ["bumper", "exhaust", "beacon"][level % 3]
    else:
        # The second variant builds on a frame that is already in place.
        decor.append(chassis)
        parts.remove(chassis)
        cab.rect(cab_front - 0.18 - ww / 2 - cab.cx, ch / 2 - 0.25 - wh / 2, ww, wh, glass, 6)
        kind = ["bumper", "beacon", "exhaust"][level % 3]
    if kind == "bumper":
        b = Part("Bumper", half + 0.05, deck - 0.05)
        b.rect(0, 0, 0.3, 0.5, metal, 6).rect(-0.02, 0.35, 0.22, 0.2, [1.0, 0.92, 0.4, 1.0], 7)
    elif kind == "exhaust":
        b = Part("Exhaust", cab_front - cw - 0.1, deck + ch * 0.75)
        b.rect(0, 0, 0.16, ch * 0.9, metal, 2).rect(0, ch * 0.45, 0.24, 0.1, dark, 3)
    else:
        b = Part("Beacon", cab_cx, deck + ch + 0.14)
        b.rect(0, 0, cw * 0.55, 0.14, dark, 6).rect(-cw * 0.14, 0.12, 0.3, 0.2, [1, 0.5, 0.1, 1], 7)
        b.rect(cw * 0.14, 0.12, 0.3, 0.2, [0.2, 0.5, 1, 1], 7)
    parts.append(b)

    # Re-centre every part on its own bounds, so its collider is its shape.
    for p in parts + decor:
        recentre(p)
    road = Part("Road", 0.0, -0.06)
    road.rect(0, 0, length + 1.2, 0.12, [0.3, 0.3, 0.32, 1.0], 0)
    decor.append(road)
    facing_left = rng.random() < 0.5
    if facing_left:
        parts = [p.mirrored() for p in parts]
        decor = [p.mirrored() for p in decor]
    return {"body": body, "style": style, "facing": "left" if facing_left else "right",
            "length": length, "parts": parts, "decor": decor}


def recentre(p):
    xs0 = min(x - ext(w, h, a)[0] for (_k, x, y, w, h, _c, _o, a) in p.elements)
    xs1 = max(x + ext(w, h, a)[0] for (_k, x, y, w, h, _c, _o, a) in p.elements)
    ys0 = min(y - ext(w, h, a)[1] for (_k, x, y, w, h, _c, _o, a) in p.elements)
    ys1 = max(y + ext(w, h, a)[1] for (_k, x, y, w, h, _c, _o, a) in p.elements)
    mx, my = (xs0 + xs1) / 2, (ys0 + ys1) / 2
    p.cx += mx
    p.cy += my
    p.elements = [(k, x - mx, y - my, w, h, c, o, a) for (k, x, y, w, h, c, o, a) in p.elements]


def ext(w, h, angle):
    a = math.radians(angle)
    return (abs(w / 2 * math.cos(a)) + abs(h / 2 * math.sin(a)),
            abs(w / 2 * math.sin(a)) + abs(h / 2 * math.cos(a)))


def truck_bounds(parts):
    x0 = y0 = float("inf")
    x1 = y1 = float("-inf")
    for p in parts:
        hx, hy = p.bounds()
        x0, x1 = min(x0, p.cx - hx), max(x1, p.cx + hx)
        y0, y1 = min(y0, p.cy - hy), max(y1, p.cy + hy)
    return x0, y0, x1, y1


# ---------------------------------------------------------------------------
# Tray layouts: where the loose parts wait, and the room left for the truck.

def layout_regions(name, count):
    """(trays, truck region); each tray is (x0, y0, x1, y1, cols, rows)."""
    x0, y0, x1, y1 = PLAY
    cols = {"grid2": 2, "grid3": 3, "grid4": 4}[name]
    rows = (count + cols - 1) // cols
    return [(x0, y0, x1, TRUCK_BOTTOM - GAP, cols, rows)], (x0, TRUCK_BOTTOM, x1, y1)


def tray_cells(trays):
    cells = []
    for (x0, y0, x1, y1, cols, rows) in trays:
        cw, ch = (x1 - x0) / cols, (y1 - y0) / rows
        for j in range(rows):
            for i in range(cols):
                cells.append((x0 + (i + 0.5) * cw, y1 - (j + 0.5) * ch, cw, ch))
    return cells


# ---------------------------------------------------------------------------
# Scene data.

def element_objects(part, scale, colour_override=None):
    """The visual children of a part or target; sizes divided by `scale`."""
    out = []
    for i, (kind, x, y, w, h, c, order, angle) in enumerate(part.elements):
        colour = colour_override or c
        obj = {"name": "%s%d" % ("Disc" if kind == "circle" else "Panel", i),
               "position": [r3(x / scale), r3(y / scale), r3(-0.01 * order)]}
        if angle:
            obj["rotation"] = [0, 0, r3(angle)]
        if kind == "circle":
            obj["components"] = [{"type": "Shape", "fields": {
                "kind": "sphere", "size": [r3(w / scale), r3(h / scale), 0.05], "color": colour}}]
        else:
            obj["components"] = [{"type": "Sprite", "fields": {
                "size": [r3(w / scale), r3(h / scale)], "color": colour, "sortingOrder": order + (0 if colour_override is None else -10)}}]
        out.append(obj)
    return out


def build_level(level, variant, cfg):
    rng = random.Random(cfg["seed"] + level * 7919)
    layout = LAYOUTS[(level + (0 if variant == 1 else 2)) % len(LAYOUTS)]
    trays, region = layout_regions(layout, cfg["parts"])
    rx0, ry0, rx1, ry1 = region
    scale_level = [1.8, 1.8, 1.6, 2.0][level % 4]
    design = None
    for attempt in range(40):
        design = design_truck(level, variant, rng, max_len=min(8.4, rx1 - rx0 - 0.8))
        bx0, by0, bx1, by1 = truck_bounds(design["parts"] + design["decor"])
        if bx1 - bx0 <= rx1 - rx0 - 0.4 and by1 - by0 <= ry1 - ry0 - 0.3:
            break
    else:
        raise SystemExit("level %d: no truck fits the %s layout" % (level, layout))
    assert len(design["parts"]) == cfg["parts"], (level, [p.name for p in design["parts"]])
    # The truck sits in the middle of its region.
    tx = (rx0 + rx1) / 2 - (bx0 + bx1) / 2
    ty = (ry0 + ry1) / 2 - (by0 + by1) / 2
    cells = tray_cells(trays)
    order = list(range(len(design["parts"])))
    rng.shuffle(order)

    truck_children, part_objects, tray_objects = [], [], []
    flip = design["facing"] == "right"  # the models face -x
    for d in design["decor"]:
        dressing = dress(d, design["body"])
        truck_children.append({"name": d.name, "position": [r3(d.cx), r3(d.cy), 0.02],
                               "children": model_objects(dressing, 1.0, flip) if dressing else element_objects(d, 1.0)})
    placed = []
    for slot, index in enumerate(order):
        p = design["parts"][index]
        hx, hy = p.bounds()
        cx, cy, cw, ch = cells[slot]
        # Tray scale: small enough for the cell, and visibly smaller than on the truck.
        room = 2 * GRAB_MARGIN + 0.15
        fit = min((cw - room) / (2 * hx), (ch - room) / (2 * hy))
        tray = r3(min(0.85 * scale_level, fit * scale_level))
        world_hx, world_hy = hx * tray / scale_level, hy * tray / scale_level
        # The collider: the drawing and a margin round it, never less than a finger.
        grab_hx = max(world_hx + GRAB_MARGIN, MIN_GRAB / 2)
        grab_hy = max(world_hy + GRAB_MARGIN, MIN_GRAB / 2)
        target_name = p.name + "Target"
        dressing = dress(p, design["body"])
        truck_children.append({"name": target_name, "position": [r3(p.cx), r3(p.cy), 0.01],
                               "children": model_objects(dressing, 1.0, flip, silhouette=True)})
        fields = {"partTop": {"ref": "Truck/" + target_name}}
        if scale_level != 1.8:
            fields["scaleLevel"] = scale_level
        part_objects.append({
            "name": p.name, "position": [r3(cx), r3(cy), 0], "scale": [tray, tray, 1],
            "components": [
                {"type": "PartBottom", "fields": fields},
                {"type": "BoxCollider2D", "fields": {"size": [r3(2 * grab_hx / tray), r3(2 * grab_hy / tray)]}}],
            "children": model_objects(dressing, scale_level, flip)})
        placed.append((cx - grab_hx, cy - grab_hy, cx + grab_hx, cy + grab_hy))
    # Grass from the road down to just above the tray: the truck stands on the ground.
    road_y = ty + min(d.cy - d.bounds()[1] for d in design["decor"] if d.name == "Road")
    ground_y0 = TRUCK_BOTTOM - GAP / 2
    tray_objects.append({"name": "Ground", "position": [0.0, r3((ground_y0 + road_y) / 2), 0.4],
                         "components": [{"type": "Sprite", "fields": {
                             "size": [2 * VIEW_HALF_W - 0.2, r3(road_y - ground_y0)],
                             "color": GRASS[variant], "sortingOrder": -15}}]})
    for i, (x0, y0, x1, y1, _c, _r) in enumerate(trays):
        tray_objects.append({"name": "Tray%d" % i, "position": [r3((x0 + x1) / 2), r3((y0 + y1) / 2), 0.5],
                             "components": [{"type": "Sprite", "fields": {
                                 "size": [r3(x1 - x0 - 0.1), r3(y1 - y0 - 0.1)],
                                 "color": hsv(0.58 + 0.05 * variant, 0.12, 0.95), "sortingOrder": -20}}]})

    # What the generator promises: on screen, each part's grab area clear of the
    # truck and of every other part's.
    tb = (tx + bx0, ty + by0, tx + bx1, ty + by1)
    check_on_screen(level, "truck", tb)
    for i, a in enumerate(placed):
        check_on_screen(level, "tray part", a)
        if overlaps(a, tb):
            raise SystemExit("level %d: a tray part overlaps the truck" % level)
        for b in placed[i + 1:]:
            if overlaps(a, b):
                raise SystemExit("level %d: two tray parts overlap" % level)
        if min(a[2] - a[0], a[3] - a[1]) < MIN_GRAB - 1e-6:
            raise SystemExit("level %d: a tray part is smaller than a finger" % level)

    root = {"name": "level%02d" % level, "children": [
        {"name": "Trays", "children": tray_objects},
        {"name": "Truck", "position": [r3(tx), r3(ty), 0], "children": truck_children},
        {"name": "Parts", "children": part_objects}]}
    summary = "%2d  %-9s %-7s %-5s %-11s length %.1f  scaleLevel %.1f" % (
        level, design["body"], design["style"], design["facing"], layout, design["length"], scale_level)
    return template(root), summary


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_on_screen(level, what, box):
    x0, y0, x1, y1 = box
    if x0 < -VIEW_HALF_W + 0.1 or x1 > VIEW_HALF_W - 0.1 or y0 < -VIEW_HALF_H + 0.1 or y1 > PLAY[3] + 0.05:
        raise SystemExit("level %d: the %s is off the play area: %s" % (level, what, box))


def first_move(variant, cfg):
    """The hint's target on level 1: the first loose part (the one the bot drags first) and its outline,
    by their paths once the level is built under the build point."""
    root = build_level(1, variant, cfg)[0]["root"]
    first = next(c for c in root["children"] if c["name"] == "Parts")["children"][0]["name"]
    level = "BuildPoint/" + root["name"]
    # Only on level 1: at a counter of 0 the table builds another truck, with other parts.
    return {"level": 1, "targetPath": "%s/Parts/%s" % (level, first),
            "dragToPath": "%s/Truck/%sTarget" % (level, first)}


def build_scene(variant, cfg):
    table = [{"template": "assembly/%s/level%02d" % (cfg["folder"], i)} for i in range(cfg["levels"] + 1)]
    manager = {"_buildPoint": {"ref": "BuildPoint"}, "_levelGame": table,
               "leveText": {"ref": "Canvas/LevelText"}, "startText": {"ref": "Canvas/Progress/StartText"},
               "endText": {"ref": "Canvas/Progress/EndText"}, "uiFillImage": {"ref": "Canvas/Progress/Fill"},
               "confettiExplosion": [{"ref": "Confetti/Left"}, {"ref": "Confetti/Right"}],
               "_endPart": cfg["parts"], "_levelComplete": {"ref": "Canvas/LevelComplete"}}
    if cfg["plate"]:
        manager["plitaFon"] = {"ref": "Plate"}
    manager = {k: manager[k] for k in ["_buildPoint", "_levelGame", "leveText", "startText", "endText", "uiFillImage",
                                       "plitaFon", "confettiExplosion", "_endPart", "_levelComplete"] if k in manager}
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "fields": {"orthographic": True, "orthographicSize": VIEW_HALF_H,
                                                       # the play area stays whole on a taller phone too
                                                       # no background: the palette's sky shows
                                                       "minWidth": 2 * VIEW_HALF_W}}]},
        KIT.sound_manager(),
    ]
    if cfg["plate"]:
        objects.append({"name": "Plate", "position": [0, r3((TRUCK_BOTTOM + PLAY[3]) / 2), 1],
                        "components": [{"type": "Sprite", "fields": {"size": [8.8, r3(PLAY[3] - TRUCK_BOTTOM + 0.3)],
                                                                      "color": [1.0, 1.0, 1.0, 0.35],
                                                                      "sortingOrder": -30}}]})
    confetti = lambda name, x, hue: {"name": name, "active": False, "position": [x, 4.0, -1], "components": [
        {"type": "ParticleEffect", "fields": {"burstMin": 60, "burstMax": 80, "lifetime": 2.5,
                                              "color": hsv(hue, 0.7, 1.0), "playOnStart": True,
                                              "overUi": True}}]}
    objects += [
        {"name": "BuildPoint", "position": [0, 0, 0]},
        {"name": "LevelController", "components": [
            {"type": cfg["manager"], "fields": manager},
            {"type": "FirstPlayHint", "fields": {"storedKey": cfg["hint"], "levelKey": cfg["counter"], "text": HINT,
                                                 "label": {"ref": "Canvas/Hint"}, "hand": {"ref": "Canvas/Hand"},
                                                 **first_move(variant, cfg)}}]},
        {"name": "Confetti", "children": [confetti("Left", -2.5, 0.1), confetti("Right", 2.5, 0.6)]},
        # Portrait first; Expand keeps the whole 1080 x 1920 layout on every screen shape.
        KIT.canvas([
            ui("LevelText", [0, 1], [0, 1], [0, 1], [30, -100], [300, 140],
               [text_label("Level", 56, INK, "MiddleLeft")]),
            ui("Progress", [0.5, 1], [0.5, 1], [0.5, 1], [0, -290], [600, 40],
               [image([0.78, 0.8, 0.84, 1.0])],
               [ui("Fill", [0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0],
                   [image([0.25, 0.75, 0.35, 1.0], fillAmount=0, fillDirection="Horizontal")]),
                # Tall enough for the label's size at 16:9, where the layout shrinks and text does not.
                ui("StartText", [0, 0.5], [0, 0.5], [1, 0.5], [-12, 0], [110, 72],
                   [text_label("0", 32, INK, "MiddleRight")]),
                ui("EndText", [1, 0.5], [1, 0.5], [0, 0.5], [12, 0], [110, 72],
                   [text_label(str(cfg["parts"]), 32, INK, "MiddleLeft")])]),
            ui("MenuButton", [1, 1], [1, 1], [1, 1], [-30, -100], [220, 140],
               [image([0.3, 0.45, 0.8, 1.0]), button_component("Canvas/MenuButton", "MoveMenu", "MenuStart"),
                {"type": "MoveMenu", "fields": {"nameMenu": cfg["menu"]}}],
               [label("Label", "Menu", 48)]),
            # Between the truck and the tray, shown once by FirstPlayHint.
            ui("Hint", [0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 60], [980, 110],
               [image([0.1, 0.12, 0.16, 0.75]), text_label("", 50)], active=False),
            # With it, a hand dragging the first part onto its outline until a part is first pressed.
            KIT.first_move_hand(),
            # The dim covers the whole screen; the card pops in over it (the manager throws the confetti).
            KIT.end_card("LevelComplete", cfg["next"], "Truck complete!",
                         [card_button("Next", "Next level", "NextLevel")], level_key=cfg["counter"], nested=True)]),
    ]
    return scene_doc(objects, look={"palette": cfg["palette"]})


def dump(doc):
    """JSON with one object per line where it reads better: short lists and
    small objects stay on one line, so a part is a few reviewable lines."""
    return dump_compact(doc, 2)


# ---------------------------------------------------------------------------
# Preview: the level as the player first sees it (top) and assembled (bottom),
# drawn from the generated data with nothing but the standard library.

def preview_png(doc, path, px_per_unit=36):
    import struct
    import zlib
    w, h = int(2 * VIEW_HALF_W * px_per_unit), int(2 * VIEW_HALF_H * px_per_unit)
    image = bytearray([235, 240, 245] * w * h * 2)

    def draw(x, y, sw, sh, angle, colour, circle, top):
        a = math.radians(angle)
        ca, sa = math.cos(a), math.sin(a)
        ex, ey = ext(sw, sh, angle)
        x0, x1 = int((x - ex + VIEW_HALF_W) * px_per_unit), int((x + ex + VIEW_HALF_W) * px_per_unit) + 1
        y0, y1 = int((VIEW_HALF_H - y - ey) * px_per_unit), int((VIEW_HALF_H - y + ey) * px_per_unit) + 1
        alpha = colour[3] if len(colour) > 3 else 1.0
        for py in range(max(0, y0), min(h, y1)):
            wy = VIEW_HALF_H - (py + 0.5) / px_per_unit - y
            row = ((py + (0 if top else h)) * w) * 3
            for px in range(max(0, x0), min(w, x1)):
                wx = (px + 0.5) / px_per_unit - VIEW_HALF_W - x
                lx, ly = wx * ca + wy * sa, -wx * sa + wy * ca
                if circle:
                    if (lx / (sw / 2)) ** 2 + (ly / (sh / 2)) ** 2 > 1:
                        continue
                elif abs(lx) > sw / 2 or abs(ly) > sh / 2:
                    continue
                i = row + px * 3
                for c in range(3):
                    image[i + c] = int(image[i + c] * (1 - alpha) + 255 * colour[c] * alpha)

    def collect(obj, ox, oy, scale, out, placed_at=None):
        pos = obj.get("position", [0, 0, 0])
        sc = obj.get("scale", [1, 1, 1])[0]
        x, y = ox + pos[0] * scale, oy + pos[1] * scale
        if placed_at is not None and any(c["type"] == "PartBottom" for c in obj.get("components", [])):
            target = placed_at[obj["components"][0]["fields"]["partTop"]["ref"]]
            x, y = target
            sc = obj["components"][0]["fields"].get("scaleLevel", 1.8)
        for c in obj.get("components", []):
            f = c.get("fields", {})
            angle = obj.get("rotation", [0, 0, 0])[2]
            if c["type"] == "Sprite":
                out.append((f.get("sortingOrder", 0), x, y, f["size"][0] * scale, f["size"][1] * scale, angle,
                            f["color"], False))
            if c["type"] == "Model":  # its bounding box, in its tint
                mx0, my0, _z0, mx1, my1, _z1 = model_bounds(f["model"].split("/", 1)[1])
                sx, sy = obj["scale"][0] * scale, obj["scale"][1] * scale
                colour = f.get("color", [0.75, 0.75, 0.78, 1.0])
                out.append((round(-pos[2] * 100) - (10 if colour == SILHOUETTE else 0), x + sx * (mx0 + mx1) / 2,
                            y + sy * (my0 + my1) / 2, abs(sx) * (mx1 - mx0), abs(sy) * (my1 - my0), 0, colour, False))
            if c["type"] == "Shape":
                out.append((round(-pos[2] * 100) - (10 if f["color"] == SILHOUETTE else 0), x, y, f["size"][0] * scale, f["size"][1] * scale, angle,
                            f["color"], True))
        for child in obj.get("children", []):
            collect(child, x, y, scale * sc, out, placed_at)

    root = doc["root"]
    truck = next(c for c in root["children"] if c["name"] == "Truck")
    targets = {"Truck/" + t["name"]: (truck["position"][0] + t["position"][0], truck["position"][1] + t["position"][1])
               for t in truck["children"]}
    for top, placed in ((True, None), (False, targets)):
        shapes = []
        collect(root, 0, 0, 1, shapes, placed)
        for order, x, y, sw, sh, angle, colour, circle in sorted(shapes, key=lambda s: s[0]):
            draw(x, y, sw, sh, angle, colour, circle, top)
    for px in range(w):  # the HUD's edge and the seam between the two views
        for py in (int((VIEW_HALF_H - PLAY[3]) * px_per_unit), h - 1):
            i = (py * w + px) * 3
            image[i:i + 3] = b"\x90\x90\x90"
    raw = b"".join(b"\x00" + bytes(image[r * w * 3:(r + 1) * w * 3]) for r in range(2 * h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, 2 * h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def preview_option(ap):
    ap.add_argument("--preview", metavar="DIR", help="also draw every level as a PNG into DIR")


def build(args):
    files = Files(dump)
    for variant, cfg in VARIANTS.items():
        for level in range(cfg["levels"] + 1):
            doc, summary = build_level(level, variant, cfg)
            if args.preview:
                os.makedirs(args.preview, exist_ok=True)
                preview_png(doc, os.path.join(args.preview, "%s_level%02d.png" % (cfg["folder"], level)))
            files.template("assembly/%s/level%02d" % (cfg["folder"], level), doc, "%s %s" % (cfg["folder"], summary))
        files.scene(cfg["scene"], build_scene(variant, cfg))
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build, preview_option))
