#!/usr/bin/env python3
"""Writes the planet flight's track tiles under content/templates/planet/tiles/.

    tools/levelgen/planet_tiles.py            # rewrite the tiles
    tools/levelgen/planet_tiles.py --check    # fail if a tile differs from what it would write
    tools/levelgen/planet_tiles.py --list     # name the tiles, write nothing

The flight's levels are tracks that the tile generator lays at wake-up: a
start tile, two or three middle tiles drawn from the scene's list, and the
finish tile. This script writes the tiles and holds that list (TABLE): the
scene is written by hand, so the list there is checked against TABLE, and a
run fails, printing the list to paste, when they differ. Change the tiles
here and rerun it rather than editing the files by hand.

What makes the table fair: a newcomer's thumb (`minihaul bot planet-naive`)
spends about a fifth of its time pinned at each end of the band, so every
obstacle that shuts an end costs it about a fifth of its flights. Obstacles
therefore shut an end of the band just past the flyer's limit and no more,
and a track holds about three of them: enough that a stick held still loses
most levels, few enough that the thumb wins more than half (docs/planet.md).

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

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import ROOT, Files, Kit, main, model, r3, template, vec  # noqa: E402

KIT = Kit()

Y_MIN, Y_MAX, RADIUS, SLOPE = 1.5, 9.0, 0.5, 0.4
WIDTH = 16.0          # the ground's width
CEILING = 13.0        # the stratosphere: flying up past the band and the obstacles ends the flight

GROUND = [0.76, 0.42, 0.27, 1]
GROUND_DARK = [0.62, 0.33, 0.22, 1]
ROCK = [0.4, 0.24, 0.3, 1]
ARCH = [0.56, 0.3, 0.38, 1]
FLOATING = [0.48, 0.42, 0.6, 1]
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
        {"type": "SphereCollider", "fields": {"radius": 0.6, "isTrigger": True}}],
        # The shared coin model (0.8 across), on a child so its scale leaves the pickup's reach as it is.
        "children": [KIT.obj("Face", components=[model("props/coin")], scale=(0.875, 0.875, 0.875))]}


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


@define("start", 75)
def start_tile(L):
    # The opening: five seconds with nothing to hit, to learn the stick. The
    # flyer waits above the launch pad until the stick moves; the pad is not
    # an obstacle, so a slow start over it is safe. The coins rise and fall
    # once, so following them is the first lesson.
    near = -L / 2
    return ground(L, GROUND, None) + [
        box("LaunchPad", (0, 0.5, near + 9), (5, 1, 5), PAD, None),
        box("PadLightL", (-2.8, 1.2, near + 9), (0.3, 0.4, 0.3), LIGHT, None, False),
        box("PadLightR", (2.8, 1.2, near + 9), (0.3, 0.4, 0.3), LIGHT, None, False),
    ] + coin_arc("Coin", [(near + 20, 3.0), (near + 35, 6.0), (near + 45, 6.0), (near + 60, 4.0), (near + 72, 4.0)])


# The middle tiles, easiest first. Each is 40 long, its obstacles at least
# 12 apart (0.8 s of flight), so there is time to set the stick between them.
MIDDLE = 40


@define("coins", MIDDLE)
def coins_tile(L):
    # A breather: a hump of coins over a crater, boulders beside the line.
    return ground(L) + [box("Crater", (0, 0.05, 0), (6, 0.1, 8), GROUND_DARK, None, False),
                        rock("SideRockL", (-6.2, 1.2, -9), 1.4), rock("SideRockR", (6.4, 1.0, 11), 1.2)] + \
        coin_arc("Coin", [(-16, 3.0), (-5, 6.5), (5, 6.5), (16, 3.0)])


@define("mound", MIDDLE)
def mound_tile(L):
    # One low hump of rock: only a flyer hugging the ground has to lift.
    return ground(L) + [box("Mound", (0, 0.6, 0), (WIDTH, 1.2, 3), ROCK, "Obstacles")] + \
        coin_arc("Coin", [(-16, 3.0), (-5, 4.0), (5, 4.0), (16, 3.0)])


@define("arch", MIDDLE)
def arch_tile(L):
    # One tall arch: only a flyer at the top of the band has to dip.
    return ground(L) + arch("Arch", 0, 9.1, 11.0) + coin_arc("Coin", [(-16, 6.5), (-5, 6.0), (5, 6.0), (16, 6.5)])


@define("rock", MIDDLE)
def rock_tile(L):
    # One rock floating in the middle of the band: over it or under it.
    return ground(L) + [rock("Rock", (0, 5.25, 0), 0.8)] + \
        coin_arc("Coin", [(-16, 5.0), (-7, 3.0), (7, 3.0), (16, 5.0)])


@define("spires", MIDDLE)
def spires_tile(L):
    # Two low rock spires: a flyer hugging the ground lifts over both.
    return ground(L) + [spire("SpireA", -7, 1.2), spire("SpireB", 7, 1.6)] + \
        coin_arc("Coin", [(-16, 4.5), (-7, 4.6), (7, 5.2), (16, 4.8)])


@define("boulders", MIDDLE)
def boulders_tile(L):
    # A boulder on the ground, then one at the top: a steady flyer at either
    # end of the band meets one of them.
    return ground(L) + [rock("BoulderLow", (0, 0.6, -7), 0.7), rock("BoulderHigh", (0, 10.1, 7), 0.7)] + \
        coin_arc("Coin", [(-16, 5.0), (-7, 5.5), (7, 4.5), (16, 5.0)])


@define("ridge", MIDDLE)
def ridge_tile(L):
    # Over a ridge, then down under an overhang.
    return ground(L) + [
        box("Ridge", (0, 0.6, -7), (WIDTH, 1.2, 2), ROCK, "Obstacles"),
        box("Overhang", (0, 11.05, 7), (WIDTH, 3.9, 2), ROCK, "Obstacles"),
    ] + coin_arc("Coin", [(-16, 5.2), (-7, 5.2), (7, 4.6), (16, 4.6)])


@define("gates", MIDDLE)
def gates_tile(L):
    # A wall with a window in the middle of the band: both ends are shut at once.
    return ground(L) + [
        box("GateLow", (0, 0.6, 0), (WIDTH, 1.2, 1.5), ARCH, "Obstacles"),
        box("GateHigh", (0, 11.05, 0), (WIDTH, 3.9, 1.5), ARCH, "Obstacles"),
    ] + coin_arc("Coin", [(-16, 5.0), (16, 5.0)])


# The generator draws each middle tile uniformly from the scene's list, so a
# tile's share of the draws is how often it is listed here: the breather and
# the one-obstacle tiles often, the tiles that shut both ends of the band
# (a correction up and one down) once.
TABLE = [("coins", 3), ("mound", 3), ("arch", 3), ("rock", 1),
         ("spires", 1), ("boulders", 1), ("ridge", 1), ("gates", 1)]
SCENE = "scenes/Game6_MovePlanet.json"  # hand-written; its generator's `tilePrefabs` must list TABLE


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


def table_list():
    return [{"template": "planet/tiles/" + name} for name, times in TABLE for _ in range(times)]


def check_scene_table(must_exist):
    """The scene is written by hand, so its list is checked, not written."""
    path = os.path.join(ROOT, "content", SCENE)
    if not os.path.exists(path):
        if must_exist:
            raise SystemExit("planet tiles: content/%s is missing" % SCENE)
        return
    with open(path) as f:
        scene = json.load(f)
    found = [c for o in scene.get("objects", []) for c in o.get("components", [])
             if c.get("type") == "TileGeneratorGame6Planet"]
    if len(found) != 1:
        raise SystemExit("planet tiles: content/%s: expected one TileGeneratorGame6Planet, found %d" % (SCENE, len(found)))
    if found[0].get("fields", {}).get("tilePrefabs") != table_list():
        raise SystemExit("planet tiles: content/%s, TileGenerator, TileGeneratorGame6Planet, tilePrefabs: "
                         "not the table of planet_tiles.py; it should read\n%s"
                         % (SCENE, json.dumps(table_list())))


def build(args):
    middles = [n for n, _ in TABLE]
    if sorted(middles) != sorted(n for n in TILES if n not in ("start", "finish")):
        raise SystemExit("planet tiles: TABLE must list every middle tile once")
    if not args.list:
        check_scene_table(args.check)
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
