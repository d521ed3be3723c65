#!/usr/bin/env python3
"""Writes the planet flight's track tiles under content/templates/planet/tiles/.

    tools/levelgen/planet_tiles.py            # rewrite the tiles
    tools/levelgen/planet_tiles.py --check    # fail if a tile differs from what it would write
    tools/levelgen/planet_tiles.py --list     # name the tiles, write nothing

The flight's levels are tracks that the tile generator lays at wake-up: a
start tile, five or six middle tiles drawn from the table below, and the
finish tile. This script is the table. Change it and rerun it rather than
editing the files by hand.

Coordinates. A tile's root is scaled [1, 1, L]: the generator reads its
length from that z scale and the tile's objects would inherit it. So every
tile has one child, "Surface", scaled [1, 1, 1/L], and everything else sits
under it in plain world units: x across (the flyer keeps to x = 0), y up from
the ground's top (y = 0), z along the tile from -L/2 to L/2.

The flyer (scene data) flies its centre between y = 1.5 and y = 9 with a
radius of 0.5, 15 units forward a second, climbing or sinking at most 6 a
second: 0.4 up or down for each unit forward. Every obstacle leaves a way
through within that: the check below tries each tile on its own and in
every pair.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import Files, Kit, main, r3, template, vec  # noqa: E402

KIT = Kit()

Y_MIN, Y_MAX, RADIUS, SLOPE = 1.5, 9.0, 0.5, 0.4
WIDTH = 16.0          # the ground's width
CEILING = 13.0        # the stratosphere: flying up past the band and the obstacles ends the flight

GROUND = [0.76, 0.42, 0.27, 1]
GROUND_DARK = [0.62, 0.33, 0.22, 1]
ROCK = [0.4, 0.24, 0.3, 1]
ARCH = [0.56, 0.3, 0.38, 1]
FLOATING = [0.48, 0.42, 0.6, 1]
COIN = [1, 0.84, 0.12, 1]
PAD = [0.32, 0.36, 0.45, 1]
LIGHT = [0.35, 0.95, 0.9, 1]
FINISH = [0.3, 0.95, 0.82, 0.55]


def box(name, center, size, color, tag=None, collider=True):
    comps = [{"type": "BoxCollider", "fields": {"size": vec(*size)}}] if collider else []
    return KIT.obj(name, center, components=comps + [KIT.shape("box", size, color)], tag=tag)


def rock(name, center, radius, color=FLOATING):
    return KIT.obj(name, center, components=[{"type": "SphereCollider", "fields": {"radius": r3(radius)}},
                                             KIT.shape("sphere", (2 * radius, 2 * radius, 2 * radius), color)],
                   tag="Obstacles")


def coin(name, y, z):
    # Face on to the flyer: the disc's axis along the track.
    return {"name": name, "tag": "Coin", "position": vec(0, y, z), "rotation": [90, 0, 0], "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.6, "isTrigger": True}},
        KIT.shape("cylinder", [0.7, 0.12, 0.7], COIN)]}


def coin_arc(prefix, points):
    """Coins along straight pieces between (z, y) points, one every 2.5 units."""
    out = []
    for (z0, y0), (z1, y1) in zip(points, points[1:]):
        n = max(1, int(round(abs(z1 - z0) / 2.5)))
        for i in range(n):
            t = i / n
            out.append((z0 + (z1 - z0) * t, y0 + (y1 - y0) * t))
    out.append(points[-1])
    return [coin("%s%d" % (prefix, i), y, z) for i, (z, y) in enumerate(out)]


def ground(length, color=GROUND, tag="Obstacles"):
    return [box("Ground", (0, -0.5, 0), (WIDTH, 1, length), color, tag),
            box("Stratosphere", (0, CEILING + 0.5, 0), (WIDTH, 1, length), color, "Obstacles", True)]


def tile(name, length, objects):
    # The stratosphere is a collider only: nothing to see up there.
    for o in objects:
        if o["name"] == "Stratosphere":
            o["components"] = [c for c in o["components"] if c["type"] != "Shape"]
    return template({"name": name, "scale": [1, 1, length], "position": [0, 0, 0], "children": [
        {"name": "Surface", "scale": [1, 1, 1.0 / length],
         "children": objects}]})


def arch(prefix, z, low, high):
    """Two legs beside the line and a beam across it from `low` to `high`."""
    return [box(prefix + "LegL", (-4.8, high / 2, z), (1.6, high, 2), ARCH, "Obstacles"),
            box(prefix + "LegR", (4.8, high / 2, z), (1.6, high, 2), ARCH, "Obstacles"),
            box(prefix + "Beam", (0, (low + high) / 2, z), (11.2, high - low, 2), ARCH, "Obstacles")]


def spire(name, z, height, width=2.4):
    return box(name, (0, height / 2, z), (width, height, 2), ROCK, "Obstacles")


TILES = {}


def define(name, length=30):
    def wrap(f):
        TILES[name] = (length, f)
        return f
    return wrap


@define("start")
def start_tile(L):
    # The flyer waits above the launch pad until the stick moves; the pad is
    # not an obstacle, so a slow start over it is safe.
    return ground(L, GROUND, None) + [
        box("LaunchPad", (0, 0.5, -6), (5, 1, 5), PAD, None),
        box("PadLightL", (-2.8, 1.2, -6), (0.3, 0.4, 0.3), LIGHT, None, False),
        box("PadLightR", (2.8, 1.2, -6), (0.3, 0.4, 0.3), LIGHT, None, False),
    ] + coin_arc("Coin", [(4, 3.0), (14, 3.0)])


@define("arches")
def arches_tile(L):
    # Under a low arch, then under a high one; the coins show the way.
    return ground(L) + arch("ArchA", -6, 4.5, 6.5) + arch("ArchB", 8, 6.0, 8.5) + \
        coin_arc("Coin", [(-12, 3.0), (-2, 3.0), (12, 4.4)])


@define("spires")
def spires_tile(L):
    # Rock spires to climb over.
    return ground(L) + [spire("SpireA", -8, 4.5), spire("SpireB", 2, 6.2), spire("SpireC", 11, 3.5)] + \
        coin_arc("Coin", [(-13, 5.6), (-8, 5.8), (2, 7.6), (11, 5.6), (14, 5.0)])


@define("rocks")
def rocks_tile(L):
    # Floating rocks to weave round: over, under, over.
    return ground(L) + [rock("RockA", (0, 3.0, -8), 1.6), rock("RockB", (0, 6.6, 2), 1.7),
                        rock("RockC", (0, 3.4, 11), 1.5)] + \
        coin_arc("Coin", [(-13, 6.0), (-8, 6.2), (2, 3.0), (11, 6.6)])


@define("gates")
def gates_tile(L):
    # Walls with a window: a middle one, then a low one.
    return ground(L) + [
        box("GateALow", (0, 1.75, -5), (WIDTH, 3.5, 1.5), ARCH, "Obstacles"),
        box("GateAHigh", (0, 9.75, -5), (WIDTH, 6.5, 1.5), ARCH, "Obstacles"),
        box("GateBHigh", (0, 8.5, 9), (WIDTH, 9.0, 1.5), ARCH, "Obstacles"),
    ] + coin_arc("Coin", [(-12, 5.0), (-3, 5.0), (6, 2.6), (13, 2.6)])


@define("ridge")
def ridge_tile(L):
    # Over a ridge, then down under an overhang.
    return ground(L) + [
        box("Ridge", (0, 2.5, -6), (WIDTH, 5.0, 2), ROCK, "Obstacles"),
        box("Overhang", (0, 8.9, 6), (WIDTH, 8.2, 2), ROCK, "Obstacles"),
    ] + coin_arc("Coin", [(-12, 6.2), (-5, 6.2), (4, 3.2), (12, 3.2)])


@define("coins")
def coins_tile(L):
    # A breather: a hump of coins over a crater.
    return ground(L) + [box("Crater", (0, 0.05, 0), (6, 0.1, 8), GROUND_DARK, None, False)] + \
        coin_arc("Coin", [(-13, 2.5), (-4, 6.5), (4, 6.5), (13, 2.5)])


@define("finish", 20)
def finish_tile(L):
    # A tall gate of light: whatever the height, the flight ends in it.
    return ground(L, GROUND, None) + [
        box("FinishGate", (0, CEILING / 2, 8), (WIDTH, CEILING, 0.5), FINISH, "FinishBox"),
        box("GatePostL", (-7.4, CEILING / 2, 8), (1.2, CEILING, 1.2), LIGHT, None, False),
        box("GatePostR", (7.4, CEILING / 2, 8), (1.2, CEILING, 1.2), LIGHT, None, False),
    ] + coin_arc("Coin", [(-8, 3.0), (4, 3.0)])


def blocked(objects, y, z):
    """Whether a flyer centred at (0, y, z) touches an obstacle or the band's ends."""
    for o in objects:
        if o.get("tag") != "Obstacles":
            continue
        cx, cy, cz = o["position"]
        for c in o["components"]:
            if c["type"] == "BoxCollider":
                sx, sy, sz = c["fields"]["size"]
                if abs(cx) - sx / 2 > RADIUS:
                    continue
                dy = max(0.0, abs(y - cy) - sy / 2)
                dz = max(0.0, abs(z - cz) - sz / 2)
                if dy * dy + dz * dz < (RADIUS + 0.15) ** 2:
                    return True
            elif c["type"] == "SphereCollider":
                r = c["fields"]["radius"]
                if (y - cy) ** 2 + (z - cz) ** 2 + cx * cx < (r + RADIUS + 0.15) ** 2:
                    return True
    return False


def check_passable(names):
    """A flyer that can climb SLOPE per unit gets through these tiles laid end to end."""
    step, cell = 0.25, 0.05
    ys = [Y_MIN + i * cell for i in range(int((Y_MAX - Y_MIN) / cell) + 1)]
    reach = max(1, int(SLOPE * 0.8 * step / cell))
    track, z0 = [], 0.0
    for n in names:
        length, f = TILES[n]
        track.append((z0 + length / 2, length, f(length)))
        z0 += length
    live = set(range(len(ys)))
    z = 0.0
    while z <= z0 and live:
        here = [(zc, objs) for zc, length, objs in track if abs(z - zc) <= length / 2 + 2]
        free = {i for i in range(len(ys)) if not any(blocked(objs, ys[i], z - zc) for zc, objs in here)}
        live = {j for i in live for j in range(i - reach, i + reach + 1) if j in free}
        z += step
    return bool(live)


def build(args):
    middles = [n for n in TILES if n not in ("start", "finish")]
    for a in middles:
        for b in middles:
            if not check_passable([a, b]):
                raise SystemExit("planet tiles: no way through %s then %s" % (a, b))
    files = Files()
    for n, (length, f) in TILES.items():
        files.template("planet/tiles/" + n, tile(n, length, f(length)))
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
