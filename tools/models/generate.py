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
    m.extrude(mat, outline, z0, z1)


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


# ---- the arena and the course: one world unit a metre, each node centred where its object stands ----
# A node's origin is its object's: a scene object shows `folder/name#Node` at its own place.

def ring(m, mat, centre, r_in, r_out, y0, y1, segments=12):
    """A flat ring of `segments` convex pieces around the y axis."""
    cx, cz = centre
    for i in range(segments):
        a, b = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
        pts = [(cx + r * math.cos(t), cz + r * math.sin(t)) for r, t in ((r_in, a), (r_out, a), (r_out, b), (r_in, b))]
        m.extrude(mat, pts, y0, y1, axis="y")


def character(paint_rgb):
    """A round bean of a runner, 1 tall, centred on y = 0 like its sphere collider; +z is its front."""
    paint = Material("paint", paint_rgb, flat=False)
    belly = Material("belly", tuple(0.55 + 0.45 * c for c in paint_rgb[:3]) + (1,), flat=False)
    body = Mesh()
    body.blob(paint, (0, 0, 0), (0.42, 0.5, 0.4), rings=6, segments=12)
    body.blob(belly, (0, -0.08, 0.12), (0.3, 0.3, 0.3), rings=5, segments=10)
    for s in (-1, 1):  # little arms
        body.blob(paint, (s * 0.42, -0.05, 0.02), (0.1, 0.18, 0.1), rings=3, segments=6)
    visor = Mesh()  # the visor and eyes, where the Nose object marks the front
    visor.box(TRIM, (0, 0, -0.02), (0.5, 0.2, 0.14), bevel=0.06)
    for s in (-1, 1):
        visor.blob(WHITE, (s * 0.11, 0.0, 0.055), (0.065, 0.075, 0.03), rings=3, segments=8)
    foot = Mesh()  # the kicking shoe
    foot.box(paint, (0, 0.02, 0), (0.28, 0.2, 0.46), bevel=0.08)
    foot.box(WHITE, (0, -0.09, 0.02), (0.3, 0.06, 0.5), bevel=0.02)
    return [Node("Body", (0, 0, 0), body), Node("Nose", (0, 0.15, 0.45), visor), Node("Foot", (0.2, -0.25, 0.4), foot)]


SENTRY = Material("sentry", rgb(140, 76, 166))
SENTRY_DARK = Material("sentry dark", rgb(80, 44, 100))
LAMP = Material("lamp", rgb(255, 216, 76))


def sentry():
    """The arena's sentry: a squat robot on a base, its lamp-eye on the front (+z)."""
    body = Mesh()  # centred on the Body object, 1.2 tall
    body.cylinder(SENTRY_DARK, (0, -0.5, 0), 0.58, 0.2, segments=10)
    body.box(SENTRY, (0, -0.05, 0), (1.0, 0.8, 1.0), bevel=0.14)
    body.blob(SENTRY, (0, 0.36, 0), (0.4, 0.24, 0.4), rings=4, segments=10)
    body.cylinder(STEEL, (0, 0.58, 0), 0.03, 0.2, segments=6)
    body.blob(LAMP, (0, 0.7, 0), (0.07, 0.07, 0.07), rings=3, segments=6)
    for s in (-1, 1):  # shoulder guns
        body.cylinder(TRIM, (s * 0.56, -0.02, 0.18), 0.09, 0.5, axis="z", segments=8)
    eye = Mesh()
    eye.box(TRIM, (0, 0, -0.03), (0.64, 0.3, 0.08), bevel=0.04)
    eye.box(LAMP, (0, 0, 0.02), (0.54, 0.18, 0.06), bevel=0.03)
    return [Node("Body", (0, 0.6, 0), body), Node("Eye", (0, 0.9, 0.55), eye)]


def portal():
    """A portal: a ring of stones painted white (the scene tints it) round a see-through core."""
    shade = Material("paint shade", rgb(190, 190, 200))
    r = Mesh()
    ring(r, PAINT, (0, 0), 0.5, 0.75, -0.05, 0.05, segments=12)
    for i in range(4):  # four standing stones
        a = math.pi / 4 + i * math.pi / 2
        r.box(shade, (0.64 * math.cos(a), 0.12, 0.64 * math.sin(a)), (0.18, 0.28, 0.18), bevel=0.04)
    core = Mesh()
    swirl = Material("core", rgb(235, 245, 255, 150), flat=False)
    glow = Material("core glow", rgb(255, 255, 255, 200))
    core.cylinder(swirl, (0, 0, 0), 0.5, 0.1, segments=16, smooth=True)
    core.cylinder(glow, (0, 0.01, 0), 0.22, 0.1, segments=10)
    return [Node("Ring", (0, 0, 0), r), Node("Core", (0, 0, 0), core)]


WALL = Material("wall stone", rgb(102, 115, 140))
WALL_TOP = (Material("wall top", rgb(150, 162, 185)), Material("wall top light", rgb(182, 192, 210)))


def lengthwise(along):
    """For a piece laid along x or z: its box size from (length, depth, height), its place from (u, y)."""
    def size(length, depth, height):
        return (length, height, depth) if along == "x" else (depth, height, length)

    def at(u, y):
        return (u, y, 0) if along == "x" else (0, y, u)
    return size, at


def battlement(length, along, stone=WALL, top=WALL_TOP, height=1.5, depth=0.6):
    """A wall `length` long along x or z, centred, with a coping of blocks along its top."""
    m = Mesh()
    size, at = lengthwise(along)
    m.box(stone, at(0, -0.05), size(length, depth, height - 0.1), bevel=0.06)
    n = max(2, int(round(length / 1.2)))
    step = length / n
    for i in range(n):
        raised = 0.08 if i % 2 == 0 else 0.0
        m.box(top[i % 2], at(-length / 2 + step * (i + 0.5), height / 2 - 0.1 + raised / 2),
              size(step - 0.04, depth + 0.06, 0.2 + raised), bevel=0.03)
    return m


DIVIDE = Material("divide", rgb(140, 90, 90))
DIVIDE_TOP = (Material("divide top", rgb(190, 120, 105)), Material("divide top light", rgb(215, 150, 130)))


def exit_pad():
    """The arena's exit, 1.6 x 0.1 x 1.2: a green pad with two chevrons pointing out (+z)."""
    m = Mesh()
    m.box(Material("exit", rgb(90, 242, 140)), (0, 0, 0), (1.6, 0.1, 1.2), bevel=0.03)
    arrow = Material("exit arrow", rgb(235, 255, 240))
    for z in (-0.3, 0.2):  # each chevron as its two arms (convex pieces)
        m.extrude(arrow, [(-0.45, z), (0.0, z + 0.3), (0.0, z + 0.16), (-0.45, z - 0.14)], 0.05, 0.07, axis="y")
        m.extrude(arrow, [(0.0, z + 0.16), (0.0, z + 0.3), (0.45, z), (0.45, z - 0.14)], 0.05, 0.07, axis="y")
    return [Node("Pad", (0, 0, 0), m)]


def launch_pad():
    """The rocket bonus's launch pad, 3 x 0.5 x 3: a slab with a ring and four lamps."""
    m = Mesh()
    m.box(Material("pad", rgb(82, 92, 115)), (0, 0, 0), (3.0, 0.5, 3.0), bevel=0.08)
    ring(m, Material("pad ring", rgb(255, 200, 60)), (0, 0), 0.7, 0.9, 0.25, 0.27, segments=12)
    for s in (-1, 1):
        for t in (-1, 1):
            m.box(Material("pad lamp", rgb(90, 242, 230)), (s * 1.3, 0.3, t * 1.3), (0.2, 0.1, 0.2), bevel=0.02)
    return [Node("LaunchPad", (0, 0, 0), m)]


def gem():
    m = Mesh()
    crystal = Material("gem", rgb(76, 242, 230))
    m.cylinder(crystal, (0, 0.09, 0), 0.26, 0.18, segments=6, radius2=0.16)
    m.cylinder(crystal, (0, 0.22, 0), 0.16, 0.08, segments=6, radius2=0.0)
    m.cylinder(Material("gem deep", rgb(30, 170, 190)), (0, -0.13, 0), 0.001, 0.26, segments=6, radius2=0.26)
    return [Node("Gem", (0, 0, 0), m)]


def crate():
    """A wooden crate 1 across with its metal band as a node of its own."""
    m = Mesh()
    m.box(WOOD, (0, 0, 0), (0.96, 0.96, 0.96), bevel=0.06)
    for s in (-1, 1):
        for t in (-1, 1):  # corner posts
            m.box(WOOD_END, (s * 0.44, 0, t * 0.44), (0.14, 1.0, 0.14), bevel=0.02)
    band = Mesh()
    band.box(STEEL, (0, 0, 0), (1.02, 0.16, 1.02), bevel=0.02)
    return [Node("Crate", (0, 0, 0), m), Node("Band", (0, 0, 0), band)]


def windmill():
    mast = Mesh()  # centred on the Mast object: 2.4 tall
    mast.cylinder(Material("mast", rgb(225, 205, 170)), (0, -0.1, 0), 0.32, 2.2, segments=8, radius2=0.2)
    mast.cylinder(Material("mast roof", rgb(200, 90, 70)), (0, 1.15, 0), 0.26, 0.3, segments=8, radius2=0.0)
    sails = Mesh()  # one pair of sails along x; the Cross object turns a second pair
    sail = Material("sail", rgb(245, 235, 215))
    sails.box(WOOD, (0, 0, 0), (2.4, 0.08, 0.06))
    for s in (-1, 1):
        sails.box(sail, (s * 0.72, 0.06, 0), (0.9, 0.26, 0.03))
    sails.cylinder(WOOD, (0, 0, 0), 0.1, 0.14, axis="z", segments=8)
    return [Node("Mast", (0, 0, 0), mast), Node("Sails", (0, 0, 0), sails)]


def flag():
    """A flag: its pole (2 tall) and its cloth, painted white for the scene's colour."""
    pole = Mesh()
    pole.cylinder(WHITE, (0, 0, 0), 0.05, 2.0, segments=8)
    pole.cylinder(STEEL, (0, -0.95, 0), 0.14, 0.1, segments=8)
    pole.blob(GOLD, (0, 1.04, 0), (0.07, 0.07, 0.07), rings=3, segments=6)
    cloth = Mesh()  # a wave: two panels bent at the middle
    cloth.extrude(PAINT, [(-0.35, -0.22), (0.0, -0.19), (0.0, 0.25), (-0.35, 0.22)], -0.025, 0.025)
    cloth.extrude(PAINT, [(0.0, -0.19), (0.35, -0.24), (0.35, 0.2), (0.0, 0.25)], 0.025, 0.075)
    return [Node("Pole", (0, 0, 0), pole), Node("Cloth", (0, 0, 0), cloth)]


HAZARD = Material("hazard", rgb(40, 40, 48))


def platform():
    """The course's falling platform, 2.5 x 0.4 x 1.96: yellow with warning stripes at its edges."""
    m = Mesh()
    m.box(Material("platform", rgb(242, 192, 76)), (0, 0, 0), (2.5, 0.4, 1.96), bevel=0.06)
    for i in range(5):
        m.box(HAZARD, (-1.0 + i * 0.5, 0.2, 0.86), (0.22, 0.02, 0.2))
        m.box(HAZARD, (-1.0 + i * 0.5, 0.2, -0.86), (0.22, 0.02, 0.2))
    return [Node("Platform", (0, 0, 0), m)]


def bridge():
    """A plank bridge, 2.5 x 0.4 x 4, planks across it on two beams."""
    m = Mesh()
    for s in (-1, 1):
        m.box(BARK, (s * 1.0, -0.1, 0), (0.3, 0.2, 4.0), bevel=0.03)
    for i in range(8):
        m.box(WOOD if i % 2 else WOOD_END, (0, 0.1, -1.75 + i * 0.5), (2.5, 0.2, 0.44), bevel=0.04)
    return [Node("Bridge", (0, 0, 0), m)]


BLADE_RED = Material("blade red", rgb(225, 64, 64))


def pendulum():
    """The pendulum's arm (4.2, hung from its top) and its double blade, swinging across x."""
    arm = Mesh()
    arm.box(STEEL, (0, 0, 0), (0.12, 4.2, 0.12))
    arm.cylinder(TRIM, (0, 2.1, 0), 0.14, 0.24, axis="z", segments=10)
    blade = Mesh()
    blade.extrude(RIM, [(-0.65, -0.3), (-0.45, -0.45), (0.45, -0.45), (0.65, -0.3), (0.65, 0.3), (0.45, 0.45),
                        (-0.45, 0.45), (-0.65, 0.3)], -0.06, 0.06)
    blade.box(BLADE_RED, (0, 0, 0), (0.4, 0.7, 0.6), bevel=0.08)
    blade.cylinder(TRIM, (0, 0.4, 0), 0.08, 0.2, segments=8)
    return [Node("Arm", (0, 0, 0), arm), Node("Blade", (0, 0, 0), blade)]


def sweeper():
    """The sweeper in its own frame (the scene pitches it so z is up): the post and the padded bar."""
    post = Mesh()
    post.cylinder(TRIM, (0, 0, 0), 0.3, 1.2, axis="z", segments=10, smooth=True)
    post.cylinder(STEEL, (0, 0, 0), 0.36, 0.2, axis="z", segments=10)
    bar = Mesh()  # 1.6 along x
    bar.box(ORANGE, (0, 0, 0), (1.6, 0.5, 0.6), bevel=0.12)
    for x in (-0.5, 0.0, 0.5):
        bar.box(WHITE, (x, 0, 0), (0.14, 0.52, 0.62), bevel=0.03)
    return [Node("Post", (0, 0, 0), post), Node("Bar", (0, 0, 0), bar)]


def fence(length, along):
    """A guard rail `length` long along x or z, 1 tall and centred: a kerb, posts and two rails."""
    m = Mesh()
    rail = Material("rail", rgb(225, 225, 240))
    post = Material("rail post", rgb(90, 90, 200))
    size, at = lengthwise(along)
    m.box(rail, at(0, -0.42), size(length, 0.3, 0.16), bevel=0.03)
    for y in (-0.05, 0.35):
        m.box(rail, at(0, y), size(length, 0.16, 0.12), bevel=0.04)
    n = max(1, int(round(length / 2.0)))
    for i in range(n + 1):
        m.box(post, at(-length / 2 + 0.1 + (length - 0.2) * i / n, 0.0), size(0.16, 0.26, 1.0), bevel=0.04)
    return m


def finish():
    """The course's finish: a post (3 tall, centred) and a chequered banner 4.6 across."""
    post = Mesh()
    post.cylinder(WHITE, (0, 0, 0), 0.15, 3.0, segments=10, smooth=True)
    post.cylinder(BLADE_RED, (0, 1.0, 0), 0.17, 0.3, segments=10)
    post.cylinder(TRIM, (0, -1.45, 0), 0.25, 0.1, segments=10)
    banner = Mesh()
    black = Material("check black", rgb(30, 30, 35))
    for i in range(12):
        for j in range(2):
            banner.box(black if (i + j) % 2 else WHITE, (-2.3 + (i + 0.5) * 4.6 / 12, -0.125 + j * 0.25, 0),
                       (4.6 / 12, 0.25, 0.1))
    return [Node("Post", (0, 0, 0), post), Node("Banner", (0, 0, 0), banner)]


def bumper():
    """The course's bouncer: a padded pink post, 2 tall and 1.1 across, centred."""
    m = Mesh()
    pink = Material("bumper", rgb(242, 115, 178), flat=False)
    m.cylinder(pink, (0, -0.1, 0), 0.55, 1.8, segments=14, smooth=True)
    m.blob(pink, (0, 0.8, 0), (0.55, 0.2, 0.55), rings=4, segments=14)
    for y in (-0.5, 0.3):
        m.cylinder(WHITE, (0, y, 0), 0.57, 0.14, segments=14, smooth=True)
    m.cylinder(TRIM, (0, -0.95, 0), 0.6, 0.1, segments=14)
    return [Node("Bumper", (0, 0, 0), m)]


# ---- the rocket bonus, seen from the side (the camera looks along -x at its +x face) ----

def rocket():
    paint = Material("rocket white", rgb(236, 240, 250), flat=False)
    red = Material("rocket red", rgb(237, 92, 84))
    fin = Material("fin", rgb(115, 128, 217))
    body = Mesh()  # 1.6 tall, 0.8 across
    body.cylinder(paint, (0, 0, 0), 0.4, 1.6, segments=14, smooth=True)
    body.cylinder(red, (0, -0.55, 0), 0.42, 0.14, segments=14)
    body.cylinder(TRIM, (0.36, 0.25, 0), 0.17, 0.1, axis="x", segments=10)
    body.cylinder(GLASS, (0.4, 0.25, 0), 0.12, 0.06, axis="x", segments=10)
    for s in (-1, 1):  # the fins seen side on; FinL and FinR stand towards and away from the camera
        body.extrude(fin, [(0, -0.35), (s * 0.62, -0.8), (s * 0.62, -1.1), (0, -0.75)], -0.06, 0.06, axis="x")
    nose = Mesh()
    nose.cylinder(red, (0, 0, 0), 0.4, 0.9, segments=14, radius2=0.04)
    fins = []
    for name, s in (("FinL", -1), ("FinR", 1)):
        f = Mesh()
        f.extrude(fin, [(0, 0.35), (s * 0.2, 0.1), (s * 0.2, -0.3), (0, -0.2)], -0.06, 0.06, axis="z")
        fins.append(Node(name, (s * 0.5, -0.7, 0), f))
    flame = Mesh()
    flame.cylinder(Material("flame", rgb(255, 160, 40)), (0, -0.05, 0), 0.001, 0.5, segments=8, radius2=0.24)
    flame.cylinder(Material("flame core", rgb(255, 240, 150)), (0, 0.05, 0), 0.001, 0.3, segments=8, radius2=0.14)
    return [Node("Body", (0, 0, 0), body), Node("Nose", (0, 0.95, 0), nose), *fins, Node("Flame", (0, -1.05, 0), flame)]


def mesa():
    """The landing mesa, 8 x 3.5 x 6, its flat top at y = 1.75 (centred, like its collider)."""
    m = Mesh()
    bands = [Material("mesa dark", rgb(200, 108, 68)), Material("mesa light", rgb(232, 140, 88))]
    m.box(bands[0], (0, -1.2, 0), (8.0, 1.1, 6.0), bevel=0.2)
    m.box(bands[1], (0, -0.2, 0), (7.7, 1.0, 5.8), bevel=0.2)
    m.box(bands[0], (0, 0.85, 0), (7.9, 1.3, 5.9), bevel=0.2)
    m.box(Material("mesa top", rgb(245, 170, 110)), (0, 1.65, 0), (7.6, 0.2, 5.6), bevel=0.05)
    for i, (x, z, s) in enumerate(((-4.0, 1.5, 0.7), (4.1, -1.2, 0.6), (3.0, 2.6, 0.5))):
        m.blob(bands[0], (x, -1.5, z), (s, s * 0.8, s), rings=3, segments=6, jitter=0.2, seed=21 + i)
    return [Node("Mesa", (0, 0, 0), m)]


def lake():
    """The lake, 10 x 0.6 x 8: a water surface at its top (y = 0.3) over a dark bed."""
    m = Mesh()
    m.box(Material("lake bed", rgb(30, 70, 130)), (0, -0.1, 0), (10.0, 0.4, 8.0))
    m.box(Material("lake water", rgb(70, 165, 245)), (0, 0.2, 0), (10.0, 0.2, 8.0))
    foam = Material("foam", rgb(200, 235, 255))
    for i, (x, z, w) in enumerate(((-2.5, -2.0, 2.4), (1.5, 1.0, 3.0), (-0.5, 2.8, 1.8), (3.0, -3.0, 1.6))):
        m.box(foam, (x, 0.305, z), (w, 0.01, 0.12))
    return [Node("Lake", (0, 0, 0), m)]


def light_box():
    """The box of light over the mesa (6 x 4 x 6, see-through), its corner posts, flag and banner."""
    glow = Material("light", rgb(90, 242, 217, 60), flat=False)
    post = Material("light post", rgb(120, 255, 230))
    box = Mesh()
    box.box(glow, (0, 0, 0), (6.0, 4.0, 6.0))
    for s in (-1, 1):
        for t in (-1, 1):
            box.box(post, (s * 2.95, 0, t * 2.95), (0.1, 4.0, 0.1))
    flag_pole = Mesh()
    flag_pole.box(WHITE, (0, 0, 0), (0.12, 3.0, 0.12))
    banner = Mesh()
    banner.extrude(post, [(-0.55, -0.3), (0.55, -0.3), (0.55, 0.3), (-0.55, 0.3)], -0.03, 0.03, axis="x")
    return [Node("LightBox", (0, 0, 0), box), Node("Flag", (2.6, -0.5, 2.6), flag_pole),
            Node("Banner", (2.6, 0.7, 2.0), banner)]


def balloon():
    m = Mesh()
    pink = Material("balloon", rgb(242, 115, 178), flat=False)
    m.blob(pink, (0, 0.05, 0), (1.1, 1.15, 1.1), rings=8, segments=14)
    m.cylinder(pink, (0, -1.12, 0), 0.1, 0.16, segments=8, radius2=0.04)
    m.box(WHITE, (0, -1.5, 0), (0.02, 0.7, 0.02))
    return [Node("Balloon", (0, 0, 0), m)]


# ---- the shooter: seen from above, the ship's nose towards +z ----

SHIP = Material("ship", rgb(220, 230, 245))
SHIP_TRIM = Material("ship trim", rgb(51, 158, 250))
ENGINE_GLOW = Material("engine glow", rgb(255, 140, 38))


def fighter():
    hull = Mesh()
    hull.prism(SHIP, [(-0.7, -0.16), (0.55, -0.12), (0.6, 0.1), (-0.7, 0.16)], -0.21, 0.21, dx=(0.06, 0))
    hull.box(SHIP_TRIM, (0, 0.17, -0.3), (0.1, 0.04, 0.6))
    nose = Mesh()
    nose.cylinder(SHIP, (0, 0, 0.1), 0.2, 0.5, axis="z", segments=10, radius2=0.03)
    wings = Mesh()
    wings.extrude(SHIP, [(-0.75, -0.3), (0.75, -0.3), (0.2, 0.28), (-0.2, 0.28)], -0.05, 0.05, axis="y")
    wings.extrude(SHIP_TRIM, [(-0.6, -0.3), (0.6, -0.3), (0.5, -0.18), (-0.5, -0.18)], 0.05, 0.07, axis="y")
    trims = []
    for name, s in (("TrimL", -1), ("TrimR", 1)):
        t = Mesh()
        t.cylinder(SHIP_TRIM, (0, 0, 0), 0.08, 0.7, axis="z", segments=8, radius2=0.05)
        t.cylinder(TRIM, (0, 0, -0.38), 0.06, 0.08, axis="z", segments=8)
        trims.append(Node(name, (s * 0.72, 0, -0.2), t))
    cockpit = Mesh()
    cockpit.blob(Material("cockpit", rgb(90, 242, 255)), (0, 0, 0), (0.13, 0.1, 0.22), rings=4, segments=8)
    engine = Mesh()
    engine.cylinder(TRIM, (0, 0, 0.06), 0.16, 0.14, axis="z", segments=10)
    engine.cylinder(ENGINE_GLOW, (0, 0, -0.06), 0.12, 0.12, axis="z", segments=10, radius2=0.13)
    return [Node("Hull", (0, 0, 0), hull), Node("Nose", (0, 0, 0.7), nose), Node("Wings", (0, 0, -0.25), wings),
            *trims, Node("Cockpit", (0, 0.22, 0.2), cockpit), Node("Engine", (0, 0, -0.78), engine)]


ENEMY = Material("enemy", rgb(199, 51, 76))
ENEMY_TRIM = Material("enemy trim", rgb(255, 199, 64))


def enemy():
    """An enemy fighter; it flies down the screen, its nose and gun towards -z."""
    hull = Mesh()  # pointed towards -z seen from above, a raised spine along it
    hull.extrude(ENEMY, [(-0.25, 0.62), (0.25, 0.62), (0.22, -0.3), (0.0, -0.65), (-0.22, -0.3)], -0.16, 0.16, axis="y")
    hull.extrude(Material("enemy dark", rgb(120, 30, 50)), [(-0.1, 0.55), (0.1, 0.55), (0.08, -0.2), (-0.08, -0.2)],
                 0.16, 0.22, axis="y")
    hull.box(ENGINE_GLOW, (0, 0, 0.63), (0.3, 0.16, 0.04))
    wings = Mesh()
    wings.extrude(ENEMY, [(-0.7, 0.25), (-0.2, -0.25), (0.2, -0.25), (0.7, 0.25)], -0.07, 0.07, axis="y")
    wings.box(TRIM, (0, 0.08, 0.1), (0.9, 0.02, 0.12))
    tips = []
    for name, s in (("WingTipL", -1), ("WingTipR", 1)):
        t = Mesh()
        t.extrude(ENEMY_TRIM, [(-0.08, -0.35), (0.08, -0.35), (0.08, 0.35), (-0.08, 0.2)], -0.15, 0.15, axis="y")
        tips.append(Node(name, (s * 0.7, 0, 0.1), t))
    eye = Mesh()
    eye.blob(ENEMY_TRIM, (0, 0, 0), (0.16, 0.12, 0.16), rings=4, segments=8)
    eye.blob(TRIM, (0, 0.02, -0.1), (0.07, 0.06, 0.07), rings=3, segments=6)
    return [Node("Hull", (0, 0, 0), hull), Node("Wings", (0, 0, 0.2), wings), *tips,
            Node("Eye", (0, 0.15, -0.35), eye)]


def asteroid(radius, lumps, colour, seed):
    """A rough rock: its core and, as nodes of their own, the lumps where the scene places them."""
    rock_mat = Material("rock", colour)
    dark = Material("rock dark", tuple(c * 0.7 for c in colour[:3]) + (1,))
    core = Mesh()
    core.blob(rock_mat, (0, 0, 0), (radius, radius * 0.9, radius), rings=5, segments=9, jitter=0.18, seed=seed)
    core.blob(dark, (radius * 0.35, radius * 0.55, -radius * 0.2), (radius * 0.35, radius * 0.3, radius * 0.35),
              rings=3, segments=6, jitter=0.1, seed=seed + 1)
    nodes = [Node("Core", (0, 0, 0), core)]
    for i, (x, z, s) in enumerate(lumps):
        lump = Mesh()
        lump.blob(rock_mat if i % 2 else dark, (0, 0, 0), (s / 2, s * 0.4, s / 2), rings=3, segments=6,
                  jitter=0.2, seed=seed + 5 + i)
        nodes.append(Node("Lump%d" % (i + 1), (x, 0, z), lump))
    return lambda: nodes


def bolt(colour, core_colour, length, radius):
    """A glowing bolt along y (its Glow object turns it to fly along z)."""
    def build():
        m = Mesh()
        glow = Material("bolt", colour)
        m.cylinder(glow, (0, length / 4, 0), radius, length / 2, segments=6, radius2=0.0)
        m.cylinder(glow, (0, -length / 4, 0), 0.0, length / 2, segments=6, radius2=radius)
        m.cylinder(Material("bolt core", core_colour), (0, 0, 0), radius * 0.5, length * 0.7, segments=6)
        return [Node("Glow", (0, 0, 0), m)]
    return build


# ---- parking: trucks seen from behind and above, their fronts towards +z ----

def parking_truck():
    """A parking truck standing on its anchor (1 above the ground): cargo and cab painted white for the
    level's colours, window and wheels in their own."""
    shade = Material("paint shade", rgb(205, 205, 212))
    cargo = Mesh()  # 1.9 x 1.5 x 2.9
    cargo.box(PAINT, (0, 0, 0), (1.9, 1.5, 2.9), bevel=0.1)
    for z in (-0.9, 0.0, 0.9):
        cargo.box(shade, (0, 0, z), (1.94, 1.4, 0.1))
    cargo.box(shade, (0, 0.76, 0), (1.6, 0.04, 2.6))
    for s in (-1, 1):  # the doors at the back, seen from the camera
        cargo.box(shade, (s * 0.45, 0, -1.46), (0.8, 1.3, 0.03))
        cargo.box(TAIL, (s * 0.82, -0.62, -1.47), (0.16, 0.12, 0.03))
    cab = Mesh()  # 1.8 x 1.2 x 1.0
    cab.box(PAINT, (0, -0.1, 0), (1.8, 1.0, 1.0), bevel=0.12)
    cab.box(PAINT, (0, 0.45, -0.08), (1.7, 0.2, 0.8), bevel=0.08)
    cab.box(TRIM, (0, -0.5, 0.48), (1.7, 0.22, 0.1), bevel=0.03)
    for s in (-1, 1):
        cab.box(LIGHT, (s * 0.65, -0.35, 0.5), (0.28, 0.14, 0.04))
    cab.box(ORANGE, (0, 0.58, -0.1), (0.6, 0.08, 0.16), bevel=0.02)
    window = Mesh()
    window.box(GLASS, (0, 0, 0), (1.5, 0.45, 0.05), bevel=0.02)
    wheel_node = wheel("Wheel", (0, 0, 0), radius=0.43, width=0.34)
    return [Node("Cargo", (0, 0.2, -0.45), cargo), Node("Cab", (0, 0.05, 1.45), cab),
            Node("Window", (0, 0.35, 1.96), window), wheel_node]


BARRIER_ORANGE = Material("barrier", rgb(242, 140, 51))
BARRIER_CREAM = Material("barrier top", rgb(250, 245, 230))


def bay():
    """A parking bay: the painted side and end lines (white, for the truck's colour) and the wall behind."""
    side = Mesh()
    side.box(PAINT, (0, 0, 0), (0.18, 0.04, 5.0))
    for z in (-2.45, 2.45):
        side.box(PAINT, (0, 0.03, z), (0.26, 0.06, 0.14), bevel=0.02)
    end = Mesh()
    end.box(PAINT, (0, 0, 0), (3.08, 0.04, 0.18))
    for x in (-0.7, 0.7):  # wheel stops
        end.box(STONE, (x, 0.08, 0.25), (0.7, 0.14, 0.2), bevel=0.04)
    wall = Mesh()  # 3.26 x 1.2 x 0.5
    wall.box(BARRIER_ORANGE, (0, -0.05, 0), (3.26, 1.1, 0.5), bevel=0.08)
    wall.box(BARRIER_CREAM, (0, 0.55, 0), (3.3, 0.1, 0.54), bevel=0.03)
    for i in range(4):
        wall.box(WHITE, (-1.2 + i * 0.8, -0.05, -0.255), (0.3, 0.9, 0.02))
    return [Node("Side", (0, 0, 0), side), Node("End", (0, 0, 0), end), Node("Wall", (0, 0, 0), wall)]


def barrier_block():
    """A concrete block one unit square and 1.2 tall, and its cap (0.05 thick): a level scales them to its
    barriers' sizes."""
    block = Mesh()  # only bands that run all round it: stretched, they stay bands
    block.box(BARRIER_ORANGE, (0, 0.05, 0), (1.0, 1.1, 1.0), bevel=0.03)
    block.box(WHITE, (0, 0.25, 0), (1.01, 0.16, 1.01))
    block.box(Material("barrier base", rgb(190, 100, 40)), (0, -0.55, 0), (1.01, 0.1, 1.01))
    top = Mesh()
    top.box(BARRIER_CREAM, (0, 0, 0), (1.0, 0.05, 1.0))
    return [Node("Block", (0, 0, 0), block), Node("Top", (0, 0, 0), top)]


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
MODELS.update({
    "characters/hero": lambda: character(rgb(242, 204, 76)), "characters/runner": lambda: character(rgb(76, 140, 242)),
    "arena/sentry": sentry, "arena/portal": portal,
    "arena/wall_x": lambda: [Node("Wall", (0, 0, 0), battlement(10.6, "x"))],
    "arena/wall_z": lambda: [Node("Wall", (0, 0, 0), battlement(16.0, "z"))],
    "arena/divide": lambda: [Node("Wall", (0, 0, 0), battlement(10.0, "x", DIVIDE, DIVIDE_TOP))],
    "arena/exit": exit_pad, "rocket/launch_pad": launch_pad, "props/gem": gem, "props/crate": crate, "props/windmill": windmill, "props/flag": flag, "props/balloon": balloon,
    "course/platform": platform, "course/bridge": bridge, "course/pendulum": pendulum, "course/sweeper": sweeper,
    "course/bumper": bumper, "course/finish": finish, "course/rail_z": lambda: [Node("Rail", (0, 0, 0), fence(26.0, "z"))],
    "course/rail_x": lambda: [Node("Rail", (0, 0, 0), fence(5.6, "x"))],
    "rocket/rocket": rocket, "rocket/mesa": mesa, "rocket/lake": lake, "rocket/light_box": light_box,
    "space/fighter": fighter, "space/enemy": enemy,
    "space/asteroid_01": asteroid(0.55, [(0.3, 0.2, 0.5), (-0.25, -0.3, 0.45)], rgb(140, 120, 102), 31),
    "space/asteroid_02": asteroid(0.4, [(0.2, -0.15, 0.35)], rgb(107, 102, 115), 41),
    "space/asteroid_03": asteroid(0.75, [(0.45, 0.1, 0.6), (-0.4, 0.35, 0.5), (0.05, -0.5, 0.55)],
                                  rgb(158, 133, 92), 51),
    "space/bolt_player": bolt(rgb(115, 255, 242), rgb(230, 255, 255), 0.6, 0.1),
    "space/bolt_enemy": bolt(rgb(255, 77, 90), rgb(255, 220, 200), 0.36, 0.15),
    "parking/truck": parking_truck, "parking/bay": bay, "parking/barrier": barrier_block,
})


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
