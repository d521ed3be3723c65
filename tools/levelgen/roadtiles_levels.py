#!/usr/bin/env python3
"""Writes the road-tile puzzle: one template per level and the level scene.

    tools/levelgen/roadtiles_levels.py            # rewrite the files under content/
    tools/levelgen/roadtiles_levels.py --check    # fail if the files differ from what it would write
    tools/levelgen/roadtiles_levels.py --list     # name the files (a line on each level), write nothing

A level is a grid of square road tiles seen from above. A route of tiles runs
from the depot below the grid (where the truck waits) to the flag above it;
every route tile is designed right at yaw 0, so the template holds the
solved road and the tiles' start turns scramble it. Cells off the route hold
decoy tiles (bends, straights, crossings, T-junctions that turn but do not
count; a sandy track with no centre dashes, unlike the route's asphalt) or
scenery. The grid and the route grow with the level number and every choice
comes from a generator seeded by it, so the output is the same on every run.
The generated files are committed; change this script and rerun it rather
than editing them by hand.

One road. The player sees a road joined when every tile on it is turned so
that its ends meet; the truck drives only the designed route. So no other
road may be joinable: for every way the tiles can be turned, the only chain
of tiles joining depot and flag is the route. `second_road` searches the
tiles' turns; a route that could be joined another way by its own tiles is
drawn again, a decoy on a second road is drawn again (and after a few tries
left as scenery), and a level that still has one fails, naming it.

Geometry. The ground is the x-z plane (y up, +z is "north", the top of the
screen). A tile is TILE units square; a bend is a quarter ring centred on a
tile corner with the road's centre line at radius TILE / 2 = 15, wider than
the truck's tightest turn (20 u/s over 100 deg/s, about 11.5 units), and the
route is short enough that the truck drives it in at most MAX_DRIVE seconds. Markers
("WayPoint", named WP001, WP002 ... so that text order is driving order) lie
on the centre line every few units; the road pieces are objects named "Road"
with a box Shape, which is what the route check of `minihaul validate` keeps
the truck on.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (FILL_CENTRED, PHYSICS, Files, Kit, card_button, comp, image, main, scene_doc,  # noqa: E402
                       template, text_label)
from scene_kit import landscape_rect  # noqa: E402

KIT = Kit(fill=FILL_CENTRED)
obj, shape, ui, label, button = KIT.obj, KIT.shape, KIT.ui, KIT.label, KIT.button
SCENE = "Game4_petnashki"
FOLDER = "roadtiles"
LEVELS = 16

# A tile as small as the truck drives, so the drive stays short: a bend's
# centre line at radius 13 (the tightest turn is about 11.5; at 12 the truck
# falls behind on a staircase of bends and misses a marker).
TILE = 26.0
ROAD_W = 8.0
BEND_SEGMENTS = 9
MARK_STEP = 5.0  # marker spacing along the centre line
VIEW_MIN_WIDTH = 165.0
VIEW_HALF_HEIGHT = 152.0
CAMERA_Z = 14.0
TOP_BAR = 270.0  # canvas units of the 1920 reference: the HUD band over the top of the view
TRUCK_SPEED = 20.0  # units a second, the route truck's
TRUCK_BACK = 4.0  # the truck waits this far behind the depot's centre
MAX_DRIVE = 12.0  # seconds: the longest drive a level may ask the player to watch
DECOY_REDRAWS = 3  # a decoy on a second road is drawn again this often, then left as scenery

# Difficulty by level: grid columns, rows, the route's length range, the share
# of off-route cells that hold a decoy tile. The route's length is bounded by
# the drive (MAX_DRIVE): the later levels grow in grid and decoys.
PLAN = {
    1: (3, 3, 4, 5, 0.0), 2: (3, 3, 5, 5, 0.0), 3: (3, 4, 5, 6, 0.2), 4: (3, 4, 6, 6, 0.3),
    5: (4, 4, 6, 7, 0.3), 6: (4, 4, 7, 7, 0.4), 7: (4, 5, 7, 8, 0.4), 8: (4, 5, 8, 8, 0.5),
    9: (4, 5, 8, 9, 0.5), 10: (5, 5, 9, 9, 0.5), 11: (5, 5, 9, 9, 0.6), 12: (5, 5, 9, 10, 0.6),
    13: (5, 6, 9, 10, 0.6), 14: (6, 5, 9, 10, 0.7), 15: (6, 5, 10, 10, 0.7), 16: (6, 5, 10, 10, 0.8),
}

GRASS = [[0.47, 0.74, 0.38, 1.0], [0.42, 0.68, 0.34, 1.0]]
ASPHALT = [0.28, 0.30, 0.35, 1.0]
DECOY = [0.74, 0.64, 0.48, 1.0]  # a sandy track: plainly not the route's asphalt
MARK = [0.98, 0.86, 0.32, 1.0]
DEPOT = [0.30, 0.52, 0.86, 1.0]

DIRS = {"N": (0, 1), "E": (1, 0), "S": (0, -1), "W": (-1, 0)}
OPPOSITE = {"N": "S", "S": "N", "E": "W", "W": "E"}


def box(name, x, y, z, sx, sy, sz, color, yaw=0.0, kind="box"):
    return obj(name, [x, y, z], [0, yaw, 0], [shape(kind, [sx, sy, sz], color)])


# ---------------------------------------------------------------------------
# Road pieces in a tile's own frame (x east, z north), centre at the origin.

def edge_mid(d):
    dx, dz = DIRS[d]
    return dx * TILE / 2, dz * TILE / 2


def straight_road(a, name="Road", color=ASPHALT):
    yaw = 0.0 if a in "NS" else 90.0
    pieces = [box(name, 0, 0.5, 0, ROAD_W, 0.2, TILE, color, yaw)]
    return pieces


def bend_geometry(a, b):
    """The corner the ring is centred on and the angles of its two ends."""
    (ax, az), (bx, bz) = DIRS[a], DIRS[b]
    cx, cz = (ax + bx) * TILE / 2, (az + bz) * TILE / 2
    ends = []
    for d in (a, b):
        mx, mz = edge_mid(d)
        ends.append(math.atan2(mz - cz, mx - cx))
    lo, hi = ends
    if hi - lo > math.pi:
        hi -= 2 * math.pi
    elif lo - hi > math.pi:
        lo -= 2 * math.pi
    return cx, cz, lo, hi


def bend_road(a, b, name="Road", color=ASPHALT):
    cx, cz, lo, hi = bend_geometry(a, b)
    radius = TILE / 2
    step = (hi - lo) / BEND_SEGMENTS
    length = 2 * (radius + ROAD_W / 2) * math.tan(abs(step) / 2)
    pieces = []
    for i in range(BEND_SEGMENTS):
        phi = lo + step * (i + 0.5)
        pieces.append(box(name, cx + radius * math.cos(phi), 0.5, cz + radius * math.sin(phi), ROAD_W, 0.2,
                          length, color, -math.degrees(phi)))
    return pieces


def centre_points(a, b):
    """Points along the centre line from the entry edge a to the exit edge b, entry excluded."""
    if OPPOSITE[a] == b:
        (ax, az), (bx, bz) = edge_mid(a), edge_mid(b)
        n = int(round(TILE / MARK_STEP))
        return [(ax + (bx - ax) * k / n, az + (bz - az) * k / n) for k in range(1, n + 1)]
    cx, cz, lo, hi = bend_geometry(a, b)
    radius = TILE / 2
    n = int(round(abs(hi - lo) * radius / MARK_STEP))
    return [(cx + radius * math.cos(lo + (hi - lo) * k / n), cz + radius * math.sin(lo + (hi - lo) * k / n))
            for k in range(1, n + 1)]


def dashes(a, b):
    out = []
    for i, (x, z) in enumerate(centre_points(a, b)[:-1]):
        if i % 2 == 0:
            out.append(box("Mark", x, 0.65, z, 0.8, 0.1, 0.8, MARK))
    return out


def road_pieces(exits, name="Road", color=ASPHALT, marks=True):
    exits = list(exits)
    if len(exits) == 2 and OPPOSITE[exits[0]] == exits[1]:
        pieces = straight_road(exits[0], name, color)
    elif len(exits) == 2:
        pieces = bend_road(exits[0], exits[1], name, color)
    else:  # crossing or T-junction: arms from the middle to each exit
        pieces = [box(name, 0, 0.5, 0, ROAD_W, 0.2, ROAD_W, color)]
        for d in exits:
            dx, dz = DIRS[d]
            arm = TILE / 2 - ROAD_W / 2
            at = (TILE / 2 + ROAD_W / 2) / 2
            pieces.append(box(name, dx * at, 0.5, dz * at, ROAD_W if dx == 0 else arm, 0.2,
                              ROAD_W if dz == 0 else arm, color))
        marks = False
    if marks and len(exits) == 2:
        pieces += dashes(exits[0], exits[1])
    return pieces


def ground(c, r, inset=0.6):
    return box("Ground", 0, 0, 0, TILE - inset, 0.5, TILE - inset, GRASS[(c + r) % 2])


# ---------------------------------------------------------------------------
# Tiles.

def tile_component(kind):
    # TileTurnMotion after the tile: it shows the turn the tile has just taken.
    return [{"type": kind}, {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [TILE - 1, 1.5, TILE - 1]}},
            {"type": "TileTurnMotion"}]


def route_tile(c, r, x, z, a, b):
    kind = "RoadRotationLine" if OPPOSITE[a] == b else "RoadRotation"
    return obj("Tile_%d_%d" % (c, r), [x, 0, z], None, tile_component(kind),
               [ground(c, r)] + road_pieces((a, b)), tag="Track")


def draw_decoy(rng):
    """The exits of a decoy tile: a bend, a straight, a crossing or a T-junction."""
    shape = rng.choice(["bend", "straight", "crossing", "tee", "bend"])
    if shape == "bend":
        a = rng.choice("NESW")
        return (a, rng.choice([d for d in "NESW" if d not in (a, OPPOSITE[a])]))
    if shape == "straight":
        return rng.choice([("N", "S"), ("E", "W")])
    if shape == "crossing":
        return ("N", "E", "S", "W")
    missing = rng.choice("NESW")
    return tuple(d for d in "NESW" if d != missing)


def decoy_tile(c, r, x, z, exits):
    # Named apart from the route's "Road": the route check keeps the truck on
    # the route's own road, and the one-road check reads both.
    return obj("Tile_%d_%d" % (c, r), [x, 0, z], None, tile_component("RoadRotationNo"),
               [ground(c, r)] + road_pieces(exits, "DecoyRoad", DECOY, marks=False))


def scenery_variants():
    tree = obj("Trees", None, None, None, [
        box("Trunk", -6, 1.2, 5, 1.2, 2, 1.2, [0.45, 0.3, 0.18, 1]),
        box("Crown", -6, 3, 5, 8, 3, 8, [0.2, 0.5, 0.22, 1], kind="sphere"),
        box("Crown", 6, 3, -4, 10, 3, 10, [0.16, 0.45, 0.2, 1], kind="sphere"),
        box("Crown", 3, 3, 8, 6, 3, 6, [0.24, 0.56, 0.25, 1], kind="sphere"),
    ])
    house = obj("House", None, None, None, [
        box("Walls", 0, 2, 0, 14, 4, 11, [0.95, 0.9, 0.8, 1]),
        box("Roof", 0, 4.5, 0, 15, 1, 6, [0.8, 0.32, 0.25, 1]),
        box("Roof", 0, 4.4, 0, 15, 0.8, 12, [0.72, 0.27, 0.22, 1]),
        box("Path", 0, 0.4, -9, 3, 0.2, 7, [0.82, 0.78, 0.66, 1]),
    ])
    pond = obj("Pond", None, None, None, [
        box("Water", 0, 0.4, 0, 20, 0.2, 16, [0.3, 0.6, 0.9, 1], kind="cylinder"),
        box("Reed", 8, 1, 6, 1.5, 2, 1.5, [0.3, 0.55, 0.25, 1], kind="cylinder"),
        box("Reed", -9, 1, -4, 1.5, 2, 1.5, [0.3, 0.55, 0.25, 1], kind="cylinder"),
    ])
    # Drawn for a tile of 30 units: shrunk across to fit this one.
    for v in (tree, house, pond):
        v["scale"] = KIT.numbers([TILE / 30, 1, TILE / 30])
    return [tree, house, pond]


def scenery_cell(c, r, x, z, path):
    variants = scenery_variants()
    name = "Ground_%d_%d" % (c, r)
    refs = [{"ref": "%s/%s/%s" % (path, name, v["name"])} for v in variants]
    return obj(name, [x, 0, z], None, [{"type": "RenderGround", "fields": {"_trackModel": refs}}],
               [ground(c, r)] + variants)


# ---------------------------------------------------------------------------
# The route: a self-avoiding walk from the bottom row (entered from the
# south) to the top row (left to the north).

def find_route(rng, cols, rows, lo, hi, fits):
    """A route of lo to hi tiles for which fits(route) holds."""
    for _ in range(4000):
        start = (rng.randrange(cols), 0)
        path = [start]
        seen = {start}

        def extend():
            c, r = path[-1]
            if r == rows - 1 and lo <= len(path) <= hi and fits(path):
                return True
            if len(path) >= hi:
                return False
            steps = list(DIRS.items())
            rng.shuffle(steps)
            for _, (dc, dr) in steps:
                nxt = (c + dc, r + dr)
                if not (0 <= nxt[0] < cols and 0 <= nxt[1] < rows) or nxt in seen:
                    continue
                path.append(nxt)
                seen.add(nxt)
                if extend():
                    return True
                path.pop()
                seen.discard(nxt)
            return False

        if extend():
            return path
    return None


def direction(frm, to):
    d = (to[0] - frm[0], to[1] - frm[1])
    return next(k for k, v in DIRS.items() if v == d)


def cell_centre(c, r, cols, rows):
    return (c - (cols - 1) / 2) * TILE, (r - (rows - 1) / 2) * TILE


# ---------------------------------------------------------------------------
# Depot, flag and truck.

def depot(x, z):
    return obj("Depot", [x, 0, z], None, None, [
        box("Ground", 0, 0, 0, TILE - 0.6, 0.5, TILE - 0.6, [0.62, 0.66, 0.7, 1]),
        box("Road", 0, 0.5, 2.5, ROAD_W, 0.2, TILE - 5, ASPHALT),
        box("Pad", 0, 0.55, -2, ROAD_W + 6, 0.25, 14, DEPOT),
        box("Shed", -TILE / 2 + 2.5, 2.5, -5, 4, 5, 10, [0.88, 0.9, 0.94, 1]),
    ])


def flag(x, z):
    squares = []
    for i in range(4):
        for j in range(4):
            colour = [0.1, 0.1, 0.12, 1] if (i + j) % 2 else [0.97, 0.97, 0.97, 1]
            squares.append(box("Check", -4.5 + 3 * i, 0.7, -4.5 + 3 * j, 3, 0.1, 3, colour))
    return obj("Flag", [x, 0, z], None, None, [
        box("Ground", 0, 0, 0, TILE - 0.6, 0.5, TILE - 0.6, [0.62, 0.66, 0.7, 1]),
        box("Road", 0, 0.5, -2.5, ROAD_W, 0.2, TILE - 5, ASPHALT),
        obj("Finish", None, None, None, squares),
        box("Pole", TILE / 2 - 5, 4, 0, 1, 8, 1, [0.85, 0.85, 0.88, 1], kind="cylinder"),
        box("Banner", TILE / 2 - 2.5, 7, 0, 4, 0.4, 3, [0.93, 0.25, 0.25, 1]),
    ])


def truck(x, z):
    return obj("Truck", [x, 1, z], None, [
        {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "MoveTruckPetnashki"},
        {"type": "CarAudioGame4", "fields": {
            "engineSoundStyle": "FourChannel",
            "lowAccelClip": {"clip": "engine_low_accel"}, "lowDecelClip": {"clip": "engine_low_decel"},
            "highAccelClip": {"clip": "engine_high_accel"}, "highDecelClip": {"clip": "engine_high_decel"},
            "maxRolloffDistance": 500}},
    ], [
        box("Body", 0, 1.5, -1.5, 5, 3, 9, [0.96, 0.58, 0.16, 1]),
        box("Stripe", 0, 3.05, -1.5, 5.05, 0.1, 1.2, [0.98, 0.95, 0.9, 1]),
        box("Cab", 0, 1.5, 4.3, 5, 3.2, 3, [0.86, 0.24, 0.2, 1]),
        box("Window", 0, 2.4, 5.8, 4.2, 1.2, 0.2, [0.7, 0.88, 0.98, 1]),
        box("Wheel", -2.7, 0.2, 3.8, 0.8, 1.2, 1.8, [0.1, 0.1, 0.1, 1]),
        box("Wheel", 2.7, 0.2, 3.8, 0.8, 1.2, 1.8, [0.1, 0.1, 0.1, 1]),
        box("Wheel", -2.7, 0.2, -4.0, 0.8, 1.2, 1.8, [0.1, 0.1, 0.1, 1]),
        box("Wheel", 2.7, 0.2, -4.0, 0.8, 1.2, 1.8, [0.1, 0.1, 0.1, 1]),
    ])


def depot_at(layout):
    return cell_centre(layout.route[0][0], -1, layout.cols, layout.rows)


def flag_at(layout):
    return cell_centre(layout.route[-1][0], layout.rows, layout.cols, layout.rows)


def centre_line(layout):
    """The road's centre line from the depot to the flag, a point every MARK_STEP units."""
    (sx, sz), (gx, gz) = depot_at(layout), flag_at(layout)
    ends = range(1, int(TILE / 2 / MARK_STEP) + 1)
    points = [(sx, sz + k * MARK_STEP) for k in ends]
    for i, (c, r) in enumerate(layout.route):
        x, z = cell_centre(c, r, layout.cols, layout.rows)
        points += [(x + px, z + pz) for px, pz in centre_points(*layout.route_exits(i))]
    return points + [(gx, gz - TILE / 2 + k * MARK_STEP) for k in ends]


def truck_at(layout):
    sx, sz = depot_at(layout)
    return sx, sz - TRUCK_BACK


def drive_seconds(layout):
    """The truck's drive along the markers at its full speed."""
    x, z = truck_at(layout)
    length = 0.0
    for px, pz in centre_line(layout):
        length += math.hypot(px - x, pz - z)
        x, z = px, pz
    return length / TRUCK_SPEED


def markers(layout):
    return [obj("WP%03d" % (i + 1), [x, 1, z], tag="WayPoint") for i, (x, z) in enumerate(centre_line(layout))]


# ---------------------------------------------------------------------------
# One road: the search over the tiles' turns.

def neighbour(cell, d):
    return cell[0] + DIRS[d][0], cell[1] + DIRS[d][1]


def joins(exits, a, b):
    """Whether some turn of a tile with these exits joins its edge a to its edge b (a != b)."""
    if len(exits) > 2:
        return True  # a crossing or a T-junction: any two edges are arms of one of its turns
    return (OPPOSITE[exits[0]] == exits[1]) == (OPPOSITE[a] == b)


def second_road(layout):
    """Cells of a road other than the route that some turns of the tiles join from depot to flag, or None.

    A tile's road joins all its arms, so a road that passed a tile twice could
    pass it once: the search walks chains of distinct tiles only, each tile
    turned independently, entering the route's first tile from the depot
    (south) and leaving its last one to the flag (north).
    """
    tiles = layout.tiles()
    route, goal = layout.route, layout.route[-1]
    path, seen = [route[0]], {route[0]}

    def can_reach(start):
        todo, met = [start], {start}
        while todo:
            cell = todo.pop()
            if cell == goal:
                return True
            for d in DIRS:
                nxt = neighbour(cell, d)
                if nxt in tiles and nxt not in seen and nxt not in met:
                    met.add(nxt)
                    todo.append(nxt)
        return False

    def walk(cell, entry):
        for exit in DIRS:
            if exit == entry or not joins(tiles[cell], entry, exit):
                continue
            if cell == goal:  # a road ends here, into the flag
                if exit == "N" and path != route:
                    return list(path)
                continue
            nxt = neighbour(cell, exit)
            if nxt not in tiles or nxt in seen or not can_reach(nxt):
                continue
            path.append(nxt)
            seen.add(nxt)
            found = walk(nxt, OPPOSITE[exit])
            path.pop()
            seen.discard(nxt)
            if found:
                return found
        return None

    return walk(route[0], "S")


def check_one_road(level, layout):
    road = second_road(layout)
    if road is not None:
        raise SystemExit("level %d: a second road joins depot and flag, through tiles %s" % (
            level, " ".join("%d,%d" % cell for cell in road)))


def remove_second_roads(rng, layout):
    """Draws a decoy of each second road again, and after DECOY_REDRAWS tries leaves its cell as scenery."""
    redrawn = {}
    while True:
        road = second_road(layout)
        decoys = [cell for cell in road or [] if cell in layout.decoys]
        if not decoys:
            return  # one road, or one the route's own tiles make (check_one_road names it)
        cell = rng.choice(decoys)
        redrawn[cell] = redrawn.get(cell, 0) + 1
        if redrawn[cell] > DECOY_REDRAWS:
            del layout.decoys[cell]
        else:
            layout.decoys[cell] = draw_decoy(rng)


# ---------------------------------------------------------------------------
# A level.

class Layout:
    """One level's grid: the route's cells in driving order and the decoys' exits by cell."""

    def __init__(self, cols, rows, route, decoys):
        self.cols, self.rows, self.route, self.decoys = cols, rows, route, decoys

    def tiles(self):
        """The exits of every tile, by cell: the route's as designed, the decoys'."""
        out = {cell: self.route_exits(i) for i, cell in enumerate(self.route)}
        out.update(self.decoys)
        return out

    def route_exits(self, i):
        """The entry and exit edges of the i-th route tile (the depot is south, the flag north)."""
        route = self.route
        a = OPPOSITE[direction(route[i - 1], route[i])] if i > 0 else "S"
        b = direction(route[i], route[i + 1]) if i + 1 < len(route) else "N"
        return a, b


def plan_level(level):
    rng = random.Random(4000 + level)
    cols, rows, lo, hi, share = PLAN.get(level, PLAN[1])

    def fits(route):
        alone = Layout(cols, rows, route, {})
        return drive_seconds(alone) <= MAX_DRIVE and second_road(alone) is None

    route = find_route(rng, cols, rows, lo, hi, fits)
    if route is None:
        raise SystemExit("level %d: no route of %d-%d tiles on a %dx%d grid drives in %g s with one road" % (
            level, lo, hi, cols, rows, MAX_DRIVE))
    decoys = {}
    for r in range(rows):
        for c in range(cols):
            if (c, r) not in route and rng.random() < share:
                decoys[(c, r)] = draw_decoy(rng)
    layout = Layout(cols, rows, route, decoys)
    remove_second_roads(rng, layout)
    return layout


def build_level(level):
    name = "level%02d" % level
    layout = plan_level(level)
    check_one_road(level, layout)
    cols, rows, route = layout.cols, layout.rows, layout.route
    on_route = {cell: i for i, cell in enumerate(route)}
    tiles, kinds = [], {"RoadRotation": 0, "RoadRotationLine": 0, "RoadRotationNo": 0, "RenderGround": 0}
    for r in range(rows):
        for c in range(cols):
            x, z = cell_centre(c, r, cols, rows)
            if (c, r) in on_route:
                t = route_tile(c, r, x, z, *layout.route_exits(on_route[(c, r)]))
                kinds[t["components"][0]["type"]] += 1
            elif (c, r) in layout.decoys:
                t = decoy_tile(c, r, x, z, layout.decoys[(c, r)])
                kinds["RoadRotationNo"] += 1
            else:
                t = scenery_cell(c, r, x, z, "Tiles")
                kinds["RenderGround"] += 1
            tiles.append(t)
    root = obj(name, None, None, [{"type": "MovementePath"}], [
        obj("Tiles", None, None, None, tiles),
        depot(*depot_at(layout)),
        flag(*flag_at(layout)),
        obj("Route", None, None, None, markers(layout)),
        truck(*truck_at(layout)),
    ])
    check_in_view(level, cols, rows)
    summary = "level %2d: %dx%d grid, route %2d tiles (%d bends, %d straights), drive %4.1f s, %d decoys, " \
        "%d scenery" % (level, cols, rows, len(route), kinds["RoadRotation"], kinds["RoadRotationLine"],
                        drive_seconds(layout), kinds["RoadRotationNo"], kinds["RenderGround"])
    return template(root), summary


def check_in_view(level, cols, rows):
    # Portrait first: the narrowest view is VIEW_MIN_WIDTH across.
    half_w = cols * TILE / 2
    half_h = (rows + 2) * TILE / 2
    # The depot keeps a margin at the bottom; the flag stays clear of the top
    # bar, which covers this much of the view's height.
    bar = 2 * VIEW_HALF_HEIGHT * TOP_BAR / 1920
    if (half_w > VIEW_MIN_WIDTH / 2 - 2 or half_h + CAMERA_Z > VIEW_HALF_HEIGHT - 12
            or half_h - CAMERA_Z > VIEW_HALF_HEIGHT - bar):
        raise SystemExit("level %d: a %dx%d grid does not fit the view" % (level, cols, rows))


# ---------------------------------------------------------------------------
# The level scene.

def surroundings():
    """The controller's scenery variants: the land around the grid, one shown per level."""
    out = []
    for name, colour in (("Meadow", [0.33, 0.56, 0.3, 1]), ("Autumn", [0.62, 0.52, 0.28, 1]),
                         ("Snow", [0.86, 0.9, 0.94, 1])):
        # Its size is written as it stands (600, not 600.0), unlike the tiles' shapes.
        out.append(obj(name, [0, -1, 0], None, [comp("Shape", kind="box", size=[600, 0.5, 600], color=colour)]))
    return obj("Surroundings", None, None, None, out)


def first_move():
    """The hint's target on level 1, by its path once the level is built: the first bend of the route in
    scene order, the first tile that always needs a turn (a straight may start the right way round)."""
    root = build_level(1)[0]["root"]
    tiles = next(c for c in root["children"] if c["name"] == "Tiles")["children"]
    first = next(t for t in tiles if t.get("components") and t["components"][0]["type"] == "RoadRotation")
    return "BuildPoint/%s/Tiles/%s" % (root["name"], first["name"])


def build_scene():
    table = [{"template": "%s/level%02d" % (FOLDER, n)} for n in range(LEVELS + 1)]
    hud_text = [0.1, 0.12, 0.16, 1]
    # Road tiles cannot be lost: only the win card. Its title says the level (NextLevelGame4 writes it).
    panel = KIT.end_card("LevelComplete", "NextLevelGame4", "Level Complete",
                         [card_button("Next", "Next level", "NextLevevel")],
                         fields={"levelCauntText": {"ref": "Canvas/LevelComplete/Title"}}, confetti=True)
    # The top bar holds the Hub button below the status bar; the tallest
    # level's flag starts just under it (TOP_BAR is checked against the view).
    canvas = KIT.canvas([
        ui("TopBar", [0, 1], [1, 1], [0.5, 1], [0, 0], [0, TOP_BAR],
           [image([1, 1, 1, 0.55])]),
        label("LevelText", "LEVEL", 72, hud_text, anchor=(0.5, 1), position=(0, -180), size=(480, 120)),
        button("Back", [0, 1], [160, -180], [240, 150], [0.93, 0.36, 0.33, 1], "Hub", 48, "Canvas/Back", "MoveMenu",
               "MenuStart"),
        # The first play's hint (FirstPlayHint on LevelController): a label, so taps reach the tiles under it,
        # and under the grid, where it stays until the first tap without hiding the tile the hand taps.
        # In landscape the grid is a column in the middle: the hint spreads out under it, on two lines.
        ui("Hint", [0.5, 0], [0.5, 0], [0.5, 0], [0, 90], [1000, 170],
           [landscape_rect([0.5, 0], [0.5, 0], [0, 90], [2000, 200]), image([0.04, 0.07, 0.1, 0.78]),
            text_label("", 50)], active=False),
        # With it, a hand tapping the first tile to turn until that tile is first tapped.
        KIT.first_move_hand(),
        panel,
    ])
    canvas["children"][2]["components"].append(comp("MoveMenu", nameMenu="Hub"))
    objects = [
        obj("Main Camera", [0, 120, CAMERA_Z], [90, 0, 0], [{"type": "Camera", "fields": {
            "orthographic": True, "orthographicSize": VIEW_HALF_HEIGHT, "minWidth": VIEW_MIN_WIDTH,
            "far": 400, "background": [0.2, 0.32, 0.3, 1]}}], tag="MainCamera"),
        KIT.sound_manager(),
        obj("LevelController", None, None, [{"type": "ControllerGame4", "fields": {
            "_trackModel": [{"ref": "Surroundings/Meadow"}, {"ref": "Surroundings/Autumn"},
                            {"ref": "Surroundings/Snow"}],
            "levelCauntText": {"ref": "Canvas/LevelText"},
            "_levelComplete": {"ref": "Canvas/LevelComplete"},
            "levelCompleteText": {"ref": "Canvas/LevelComplete/Title"},
            "_buildPoint": {"ref": "BuildPoint"},
            "_levelGame": table}},
            {"type": "FirstPlayHint", "fields": {
                "storedKey": "hintRoadTiles", "levelKey": "Game4Petnashki",
                "text": "Tap the tiles to turn them until the road joins the depot to the flag",
                "label": {"ref": "Canvas/Hint"}, "hand": {"ref": "Canvas/Hand"}, "targetPath": first_move()}}]),
        surroundings(),
        obj("BuildPoint"),
        canvas,
    ]
    return scene_doc(objects, PHYSICS, look={"palette": "road tiles"})


def build(args):
    files = Files()
    for level in range(LEVELS + 1):
        doc, summary = build_level(level)
        files.template("%s/level%02d" % (FOLDER, level), doc, summary)
    files.scene(SCENE, build_scene())
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
