#!/usr/bin/env python3
"""Builds the game's low-poly models into content/models/ as .glb files.

    python3 tools/models/generate.py          # write the models
    python3 tools/models/generate.py --check  # exit 1 if a committed model differs or is missing

Each model is a function below: named nodes (wheels are nodes of their own
so components find them by name), one material per colour. See docs/art.md.
"""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gltf import Material, Mesh, Node, write_glb  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levelgen"))
from content_files import write_or_check  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "models")


def rgb(r, g, b, a=255):
    return (r / 255, g / 255, b / 255, a / 255)


TIRE = Material("tire", rgb(40, 42, 48), flat=False)
RIM = Material("rim", rgb(225, 228, 235))
HUB = Material("hub", rgb(120, 124, 135))
GLASS = Material("glass", rgb(70, 120, 170))
LIGHT = Material("headlight", rgb(255, 246, 200))
TAIL = Material("taillight", rgb(230, 40, 40))
TRIM = Material("trim", rgb(50, 52, 60))
WHITE = Material("white", rgb(245, 245, 240))
WOOD = Material("wood", rgb(170, 110, 60))
WOOD_END = Material("wood end", rgb(225, 180, 120))
STEEL = Material("steel", rgb(150, 155, 165))
GOLD = Material("gold", rgb(255, 200, 30))
GOLD_RIM = Material("gold rim", rgb(240, 150, 20))
ORANGE = Material("orange", rgb(255, 120, 30))
LEAF = Material("leaf", rgb(90, 190, 80))
LEAF_DARK = Material("leaf dark", rgb(50, 150, 80))
BARK = Material("bark", rgb(130, 85, 50))
STONE = Material("stone", rgb(150, 150, 160))
ASPHALT = Material("asphalt", rgb(70, 74, 82), ground="asphalt")
KERB_RED = Material("kerb red", rgb(230, 60, 50))
WATER = Material("water", rgb(60, 170, 230, 220), flat=False)


def wheel(name, translation, radius=0.35, width=0.28, hub=HUB, axis="x"):
    m = Mesh()
    m.cylinder(TIRE, (0, 0, 0), radius, width, axis=axis, segments=14, smooth=True)
    m.cylinder(RIM, (0, 0, 0), radius * 0.6, width + 0.02, axis=axis, segments=10)
    m.cylinder(hub, (0, 0, 0), radius * 0.22, width + 0.05, axis=axis, segments=6)
    return Node(name, translation, m)


def car(paint, body, body_y, cabin, cabin_y, cabin_z, extras=None, roof=None):
    """A runner car: the Body node (paint, cabin, windows, lights) sits where the
    car's Body object does; wheel nodes where its wheel colliders put them."""
    W, H, L = body
    cw, ch, cl = cabin
    m = Mesh()
    m.box(paint, (0, 0, 0), (W, H, L), bevel=0.12)
    # the cabin: a trapezoid seen from the side, glass set into it
    y0, y1 = cabin_y - body_y - ch / 2 - 0.02, cabin_y - body_y + ch / 2
    z0, z1 = cabin_z - cl / 2, cabin_z + cl / 2
    slope = ch * 0.45
    prof = [(z0, y0), (z1, y0), (z1 - slope, y1), (z0 + slope * 0.6, y1)]
    m.prism(roof or paint, prof, -cw / 2, cw / 2, dx=(0.08, 0))

    def shrink(p, sz, sy, cz, cy):
        return [(cz + (z - cz) * sz, cy + (y - cy) * sy) for z, y in p]

    cz, cy = (z0 + z1) / 2, (y0 + y1) / 2 + 0.02
    m.prism(GLASS, shrink(prof, 1.02, 0.72, cz, cy), -cw / 2 + 0.12, cw / 2 - 0.12)
    m.prism(GLASS, shrink(prof, 0.8, 0.66, cz, cy), -cw / 2 - 0.015, cw / 2 + 0.015)
    for s in (-1, 1):
        m.box(LIGHT, (s * (W / 2 - 0.3), 0.08, L / 2 + 0.005), (0.34, 0.16, 0.04), bevel=0.02)
        m.box(TAIL, (s * (W / 2 - 0.3), 0.1, -L / 2 - 0.005), (0.3, 0.14, 0.04), bevel=0.02)
    m.box(TRIM, (0, -H / 2 + 0.08, L / 2 + 0.04), (W * 0.96, 0.16, 0.12), bevel=0.04)
    m.box(TRIM, (0, -H / 2 + 0.08, -L / 2 - 0.04), (W * 0.96, 0.16, 0.12), bevel=0.04)
    if extras:
        extras(m)
    wy = 0.3 - body_y
    wheels = [wheel(n, (x * 0.85, wy, z * 1.25)) for n, x, z in
              (("WheelFL", -1, 1), ("WheelFR", 1, 1), ("WheelRL", -1, -1), ("WheelRR", 1, -1))]
    return [Node("Body", (0, body_y, 0), m), *wheels]


def jeep():
    paint = Material("paint", rgb(60, 185, 90))

    def extras(m):
        for x in (-0.55, 0.55):  # roof rails
            m.box(TRIM, (x, 0.98, -0.3), (0.08, 0.08, 1.2))
        m.cylinder(TIRE, (0, 0.05, -1.92), 0.3, 0.2, axis="z", segments=12, smooth=True)  # spare wheel
        m.cylinder(RIM, (0, 0.05, -1.92), 0.16, 0.24, axis="z", segments=8)
    return car(paint, (1.8, 0.7, 3.6), 0.65, (1.6, 0.6, 1.6), 1.3, -0.3, extras)


def van():
    paint = Material("paint", rgb(255, 210, 60))
    stripe = Material("stripe", rgb(240, 90, 60))

    def extras(m):
        m.box(stripe, (0, 0.1, 0), (1.92, 0.16, 3.0))
    return car(paint, (1.9, 1.1, 3.8), 0.85, (1.8, 0.4, 2.8), 1.6, -0.3, extras)


def pickup():
    paint = Material("paint", rgb(235, 70, 55))

    def extras(m):
        for s in (-1, 1):  # the bed's walls
            m.box(paint, (s * 0.88, 0.42, -1.25), (0.12, 0.26, 1.4), bevel=0.03)
        m.box(paint, (0, 0.42, -1.92), (1.8, 0.26, 0.12), bevel=0.03)
        m.box(TRIM, (0, 0.31, -1.25), (1.64, 0.04, 1.35))
    return car(paint, (1.9, 0.6, 4.0), 0.6, (1.7, 0.6, 1.4), 1.2, -0.1, extras)


def racer():
    paint = Material("paint", rgb(50, 110, 240))
    stripe = Material("stripe", rgb(250, 250, 250))

    def extras(m):
        m.box(stripe, (0, 0.226, 0.9), (0.36, 0.02, 1.9))
        m.box(TRIM, (0, 0.62, -1.75), (1.7, 0.06, 0.35))  # spoiler
        for s in (-1, 1):
            m.box(TRIM, (s * 0.6, 0.42, -1.75), (0.08, 0.36, 0.16))
    return car(paint, (1.8, 0.45, 3.8), 0.525, (1.2, 0.35, 1.2), 0.925, -0.3, extras, roof=paint)


# ---- trucks for the assembly puzzle: seen from the side, the truck's front towards -x ----

CAB_PAINT = Material("cab paint", rgb(255, 120, 40))
CARGO_PAINT = Material("cargo paint", rgb(70, 150, 235))


def truck_part(kind, paint=None):
    m = Mesh()
    if kind == "cabin":
        m.box(paint or CAB_PAINT, (0, 0, 0), (1.9, 1.6, 1.6), bevel=0.15)
        m.box(TRIM, (-0.96, -0.45, 0), (0.06, 0.5, 1.3))  # grille
    elif kind == "window":
        m.box(GLASS, (0, 0, 0), (1.0, 0.7, 1.7), bevel=0.06)
    elif kind == "chassis":
        m.box(TRIM, (0, 0, 0), (7.2, 0.35, 1.4), bevel=0.05)
    elif kind == "bumper":
        m.box(STEEL, (0, 0, 0), (0.4, 0.55, 1.8), bevel=0.1)
        m.box(LIGHT, (-0.21, 0.1, -0.6), (0.04, 0.18, 0.3))
    elif kind == "cargo":
        m.box(paint or CARGO_PAINT, (0, -0.55, 0), (3.9, 0.2, 1.6), bevel=0.04)
        for s in (-1, 1):
            m.box(paint or CARGO_PAINT, (s * 1.86, 0, 0), (0.18, 1.2, 1.6), bevel=0.05)
    elif kind == "logs":
        for i, (y, z) in enumerate(((-0.22, -0.4), (-0.22, 0.4), (0.22, 0.0))):
            m.cylinder(WOOD, (0, y, z), 0.21, 3.4, axis="x", segments=9)
            m.cylinder(WOOD_END, (-1.71, y, z), 0.15, 0.02, axis="x", segments=9)
    elif kind == "tank":
        m.cylinder(paint or STEEL, (0, 0, 0), 0.75, 3.2, axis="x", segments=16, smooth=True)
        for s in (-1, 1):  # rounded ends
            m.blob(paint or STEEL, (s * 1.6, 0, 0), (0.2, 0.75, 0.75), rings=4, segments=16)
        m.cylinder(WHITE, (0, 0.75, 0), 0.18, 0.2, axis="y", segments=8)
    return m


def truck_wheels(name, xs):
    # On the side the camera sees (-z): the puzzle looks at the truck's left side.
    return Node(name, (0, 0, 0), None, [wheel("%s%d" % (name, i), (x, 0, -0.7), radius=0.49, width=0.4, axis="z") for i, x in enumerate(xs)])


def truck():
    parts = [Node("Chassis", (0, 0.54, 0), truck_part("chassis")), Node("Cabin", (-2.1, 1.75, 0), truck_part("cabin")),
             Node("Window", (-1.9, 2.2, 0), truck_part("window")), Node("Bumper", (-3.6, 0.76, 0), truck_part("bumper")),
             Node("Cargo", (1.4, 1.45, 0), truck_part("cargo")),
             Node("FrontWheel", (0, 0, 0), None, [wheel("FrontWheel0", (-1.59, 0.49, -0.7), radius=0.49, width=0.4, axis="z")]),
             Node("RearWheels", (0, 0, 0), None, [wheel("RearWheel%d" % i, (x, 0.49, -0.7), radius=0.49, width=0.4, axis="z")
                                                  for i, x in enumerate((1.68, 2.76))])]
    return parts


def single(kind, paint=None):
    """One truck part; `paint` white makes it a part the level tints with its Model's colour."""
    return lambda: [Node(kind.capitalize(), (0, 0, 0), truck_part(kind, paint))]


# ---- the assembly levels' other parts: seen from the side like the truck, front towards -x ----
# Painted parts are white: each level tints them with its own colours.

PAINT = Material("paint", rgb(250, 250, 250))
DIRT = Material("dirt", rgb(150, 110, 70))
BLUE_LIGHT = Material("blue light", rgb(60, 130, 255))


def side_prism(m, mat, outline, z0, z1):
    """A convex x-y outline extruded along z from z0 to z1."""
    front = [(x, y, z0) for x, y in outline]
    back = [(x, y, z1) for x, y in outline]
    centre = tuple(sum(p[i] for p in front + back) / (2 * len(outline)) for i in range(3))
    m.polygon(mat, front, centre)
    m.polygon(mat, back, centre)
    for i in range(len(outline)):
        j = (i + 1) % len(outline)
        m.polygon(mat, [front[i], front[j], back[j], back[i]], centre)


def assembly_part(kind):
    m = Mesh()
    if kind == "hood":
        m.box(PAINT, (0, 0, 0), (1.0, 0.8, 1.5), bevel=0.12)
        m.box(TRIM, (-0.5, -0.05, 0), (0.06, 0.5, 1.2))
        m.box(LIGHT, (-0.5, 0.22, -0.5), (0.05, 0.16, 0.3))
    elif kind == "box_body":
        m.box(PAINT, (0, 0, 0), (4.0, 2.2, 1.7), bevel=0.08)
        m.box(TRIM, (0, -1.02, -0.02), (4.0, 0.16, 1.7))
        for x in (1.82, 1.6):  # the doors' hinges at the back
            m.box(TRIM, (x, 0.05, -0.86), (0.05, 1.8, 0.04))
    elif kind == "flatbed":
        m.box(PAINT, (0, -0.3, 0), (4.0, 0.3, 1.7), bevel=0.05)
        for i in range(4):
            m.box(TRIM, (-1.85 + i * 1.233, 0.15, -0.8), (0.12, 0.6, 0.1))
    elif kind == "drum":
        m.box(TRIM, (0, -0.8, 0), (4.0, 0.2, 1.4))
        for x in (-1.2, 1.2):
            m.box(TRIM, (x, -0.45, 0), (0.25, 0.6, 1.2))
        outline = [(1.9 * math.cos(a * math.pi / 8), 0.1 + 0.75 * math.sin(a * math.pi / 8) + 0.12 * math.cos(a * math.pi / 8))
                   for a in range(16)]
        side_prism(m, PAINT, outline, -0.8, 0.8)
        for x in (-0.9, 0.0, 0.9):
            side_prism(m, TRIM, [(x - 0.25, -0.5), (x - 0.1, -0.5), (x + 0.25, 0.7), (x + 0.1, 0.7)], -0.84, 0.0)
    elif kind == "carrier":
        for y in (-0.95, 0.4):
            m.box(PAINT, (0, y, 0), (4.0, 0.2, 1.7), bevel=0.04)
        for x in (-1.8, 0.0, 1.8):
            m.box(TRIM, (x, -0.28, -0.8), (0.14, 1.3, 0.12))
    elif kind == "sign":
        m.box(PAINT, (0, 0, 0), (2.0, 0.9, 0.1), bevel=0.04)
        m.box(WHITE, (0, 0, -0.06), (1.3, 0.3, 0.04))
    elif kind == "stripe":
        m.box(PAINT, (0, 0.1, 0), (4.0, 0.3, 0.1), bevel=0.03)
        m.box(WHITE, (0, -0.15, 0), (4.0, 0.1, 0.1))
    elif kind == "hatch":
        m.box(TRIM, (0, -0.1, 0), (2.0, 0.12, 0.8))
        for x in (-0.7, 0.0, 0.7):
            m.cylinder(PAINT, (x, 0.05, 0), 0.18, 0.2, segments=8)
    elif kind == "load":
        # a heap: flat underneath, rough on top
        side_prism(m, DIRT, [(-1.9, -0.4), (1.9, -0.4), (1.3, 0.1), (-1.3, 0.1)], -0.7, 0.7)
        m.blob(DIRT, (0, 0.1, 0), (1.3, 0.3, 0.65), rings=4, segments=9, jitter=0.15, seed=7)
        m.blob(WOOD_END, (0.4, 0.2, -0.15), (0.6, 0.22, 0.45), rings=3, segments=7, jitter=0.12, seed=9)
    elif kind == "crates":
        for i, (x, h) in enumerate(((-1.2, 1.1), (0.0, 0.9), (1.2, 1.1))):
            m.box(PAINT if i != 1 else WOOD, (x, h / 2 - 0.55, 0), (1.1, h, 1.1), bevel=0.06)
            m.box(TRIM, (x, h / 2 - 0.55, -0.56), (1.0, 0.08, 0.02))
    elif kind == "chute":
        side_prism(m, PAINT, [(-0.55, 0.28), (-0.45, 0.4), (0.58, -0.32), (0.5, -0.42)], -0.2, 0.2)
        m.box(TRIM, (-0.6, -0.34, 0), (0.3, 0.12, 0.3))
    elif kind == "ladder":
        for y in (-0.1, 0.1):
            m.box(STEEL, (0, y, 0), (4.0, 0.07, 0.12))
        for i in range(9):
            m.box(STEEL, (-1.9 + i * 0.475, 0, 0), (0.05, 0.26, 0.06))
    elif kind == "car":
        side_prism(m, PAINT, [(-1.2, -0.2), (1.2, -0.2), (1.2, 0.25), (-1.2, 0.25)], -0.7, 0.7)
        side_prism(m, PAINT, [(-0.75, 0.25), (0.55, 0.25), (0.35, 0.62), (-0.5, 0.62)], -0.6, 0.6)
        side_prism(m, GLASS, [(-0.62, 0.3), (0.45, 0.3), (0.3, 0.56), (-0.45, 0.56)], -0.62, 0.62)
        for x in (-0.78, 0.78):
            m.cylinder(TIRE, (x, -0.24, -0.55), 0.2, 0.2, axis="z", segments=10, smooth=True)
    elif kind == "bin":
        m.box(PAINT, (0, 0, 0), (0.55, 0.8, 0.6), bevel=0.05)
        m.box(TRIM, (0, 0.44, 0), (0.65, 0.1, 0.7), bevel=0.02)
    elif kind == "exhaust":
        m.cylinder(STEEL, (0, 0, 0), 0.08, 1.8, segments=8, smooth=True)
        m.cylinder(TRIM, (0, 0.9, 0), 0.12, 0.1, segments=8)
    elif kind == "beacon":
        m.box(TRIM, (0, -0.1, 0), (1.0, 0.14, 0.5))
        m.box(ORANGE, (-0.25, 0.06, 0), (0.3, 0.2, 0.3), bevel=0.04)
        m.box(BLUE_LIGHT, (0.25, 0.06, 0), (0.3, 0.2, 0.3), bevel=0.04)
    return m


def camel(kind):
    return "".join(w.capitalize() for w in kind.split("_"))


ASSEMBLY_PARTS = ["hood", "box_body", "flatbed", "drum", "carrier", "sign", "stripe", "hatch", "load", "crates",
                  "chute", "ladder", "car", "bin", "exhaust", "beacon"]


# ---- props and scenery, one world unit a metre, resting on y = 0 ----

def road_tile():
    m = Mesh()
    m.polygon(ASPHALT, [(-4, 0, -4), (4, 0, -4), (4, 0, 4), (-4, 0, 4)], (0, -1, 0))
    for s in (-1, 1):
        for i in range(4):
            m.box(KERB_RED if i % 2 == 0 else WHITE, (s * 4.2, 0.1, -3 + 2 * i), (0.4, 0.2, 2.0))
    return [Node("Tile", (0, 0, 0), m)]


def ramp():
    m = Mesh()
    stripe = Material("ramp stripe", rgb(255, 255, 255))
    m.prism(ORANGE, [(-2, 0), (2, 0), (2, 0.9)], -2.5, 2.5)
    for x in (-1.6, 0, 1.6):
        m.prism(stripe, [(-1.2, 0.27), (1.6, 0.79), (1.6, 0.83), (-1.2, 0.31)], x - 0.3, x + 0.3)
    return [Node("Ramp", (0, 0, 0), m)]


def cone():
    """Centred on its middle, 0.8 tall, like the obstacle it dresses."""
    m = Mesh()
    m.box(ORANGE, (0, -0.36, 0), (0.6, 0.08, 0.6), bevel=0.02)
    m.cylinder(ORANGE, (0, 0.01, 0), 0.24, 0.66, segments=10, radius2=0.05)
    m.cylinder(WHITE, (0, 0.05, 0), 0.17, 0.14, segments=10, radius2=0.14)
    return [Node("Cone", (0, 0, 0), m)]


def barrel():
    """Centred on its middle, 1.2 tall."""
    m = Mesh()
    blue = Material("barrel blue", rgb(50, 120, 220))
    m.cylinder(blue, (0, 0, 0), 0.56, 1.2, segments=14, smooth=True)
    for y in (-0.35, 0.35):
        m.cylinder(WHITE, (0, y, 0), 0.58, 0.1, segments=14, smooth=True)
    return [Node("Barrel", (0, 0, 0), m)]


def hammer():
    m = Mesh()
    m.box(WOOD, (0, 0.9, 0), (0.16, 1.8, 0.16), bevel=0.03)
    m.box(STEEL, (0, 1.85, 0), (0.9, 0.36, 0.36), bevel=0.06)
    return [Node("Handle", (0, 0, 0), m)]


def coin():
    """Centred, lying in x-z like a Shape cylinder: a coin object turns it upright."""
    m = Mesh()
    m.cylinder(GOLD_RIM, (0, 0, 0), 0.4, 0.12, segments=14)
    m.cylinder(GOLD, (0, 0, 0), 0.3, 0.16, segments=14)
    m.box(GOLD_RIM, (0, 0, 0), (0.1, 0.18, 0.32))
    return [Node("Coin", (0, 0, 0), m)]


def finish_gate():
    m = Mesh()
    black = Material("check black", rgb(30, 30, 35))
    for s in (-1, 1):
        m.box(WHITE, (s * 4.3, 2.4, 0), (0.4, 4.8, 0.4), bevel=0.08)
    for i in range(14):
        for j in range(2):
            mat = black if (i + j) % 2 else WHITE
            m.box(mat, (-3.9 + i * 0.6, 4.2 + j * 0.5, 0), (0.6, 0.5, 0.2))
    return [Node("Gate", (0, 0, 0), m)]


def tree():
    m = Mesh()
    m.cylinder(BARK, (0, 0.7, 0), 0.18, 1.4, segments=6)
    m.blob(LEAF, (0, 2.0, 0), (1.0, 0.9, 1.0), rings=4, segments=7, jitter=0.12, seed=3)
    m.blob(LEAF_DARK, (0.35, 2.6, 0.2), (0.6, 0.55, 0.6), rings=3, segments=6, jitter=0.1, seed=5)
    return [Node("Tree", (0, 0, 0), m)]


def pine():
    m = Mesh()
    m.cylinder(BARK, (0, 0.4, 0), 0.16, 0.8, segments=6)
    for i, (y, r) in enumerate(((1.2, 1.0), (1.9, 0.78), (2.55, 0.55))):
        m.cylinder(LEAF_DARK if i % 2 else LEAF, (0, y, 0), r, 1.0, segments=8, radius2=0.0)
    return [Node("Pine", (0, 0, 0), m)]


def rock():
    m = Mesh()
    m.blob(STONE, (0, 0.35, 0), (0.9, 0.55, 0.7), rings=4, segments=7, jitter=0.22, seed=11)
    return [Node("Rock", (0, 0, 0), m)]


def building():
    m = Mesh()
    wall = Material("wall", rgb(250, 235, 210))
    roof = Material("roof", rgb(220, 90, 70))
    m.box(wall, (0, 1.5, 0), (4, 3, 4), bevel=0.08)
    m.prism(roof, [(-2.3, 3.0), (2.3, 3.0), (0, 4.3)], -2.2, 2.2)
    for x in (-1.1, 1.1):
        for y in (1.0, 2.2):
            m.box(GLASS, (x, y, -2.01), (0.8, 0.7, 0.04))
    m.box(WOOD, (0, 0.6, 2.01), (0.9, 1.2, 0.04))
    return [Node("Building", (0, 0, 0), m)]


def water():
    m = Mesh()
    m.polygon(WATER, [(-5, 0, -5), (5, 0, -5), (5, 0, 5), (-5, 0, 5)], (0, -1, 0))
    return [Node("Water", (0, 0, 0), m)]


MODELS = {
    "cars/jeep": jeep, "cars/van": van, "cars/pickup": pickup, "cars/racer": racer,
    "trucks/truck": truck, "trucks/cabin": single("cabin", PAINT), "trucks/window": single("window"),
    "trucks/chassis": single("chassis"), "trucks/bumper": single("bumper"), "trucks/cargo": single("cargo", PAINT),
    "trucks/logs": single("logs"), "trucks/tank": single("tank", PAINT),
    "trucks/front_wheel": lambda: [truck_wheels("FrontWheel", (0.0,))],
    "trucks/rear_wheels": lambda: [truck_wheels("RearWheels", (-0.54, 0.54))],
    "props/road_tile": road_tile, "props/ramp": ramp, "props/cone": cone, "props/barrel": barrel,
    "props/hammer": hammer, "props/coin": coin, "props/finish_gate": finish_gate,
    "scenery/tree": tree, "scenery/pine": pine, "scenery/rock": rock, "scenery/building": building,
    "scenery/water": water,
}
MODELS.update({"trucks/" + k: (lambda k=k: [Node(camel(k), (0, 0, 0), assembly_part(k))]) for k in ASSEMBLY_PARTS})


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    ap.add_argument("--out", default=OUT)
    args = ap.parse_args()
    files = {os.path.normpath(os.path.join(args.out, name + ".glb")): write_glb(MODELS[name]()) for name in MODELS}
    orphans = [os.path.normpath(os.path.join(root, f)) for root, _, names in os.walk(args.out) for f in names
               if f.endswith(".glb")]
    return write_or_check(files, args.check, "tools/models/generate.py", [p for p in orphans if p not in files])


if __name__ == "__main__":
    sys.exit(main())
