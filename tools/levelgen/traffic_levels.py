#!/usr/bin/env python3
"""Writes the traffic-run levels: one template per level and the level scene.

    tools/levelgen/traffic_levels.py            # rewrite the files under content/
    tools/levelgen/traffic_levels.py --check    # fail if the files differ from what it would write
    tools/levelgen/traffic_levels.py --list     # name the files (a line on each level), write nothing

Element 0 (built on the very first entry, before the counter is stored) and
levels 1-20. Each level is a road that runs up the screen (+z) with bends,
and a row of crossings on its straight stretches: crossing cars in a
convoy, a river with a ship lane and its spawner, a roundabout whose cars
circle its island, or a spinning barrier beside the road. Later levels are
longer, have more crossings, faster traffic and shorter gaps. Coins lie on
the road between crossings; the finish gate with its confetti closes the
road. Everything comes from the level number, so the output is the same on
every run. The generated files are committed; change this script and rerun
it rather than editing them by hand.

Coordinates. A level template is built at the scene's build point, the
world origin. The road's top is at y = -0.02 and the waypoints at y = 0, so
the centre line drawn through them lies on the road. Every crossing sits on
a straight stretch along z so that its traffic crosses at right angles, and
two crossings are at least GAP apart, so the car can always wait between
them.

Timing: every level asks for holds. The script follows two cars from the
tap: one that is never held, and one that stops at every convoy and barrier
and drives on as soon as it has passed (its wait adds up in `late`). A
convoy brings a column of cars bumper to bumper, no gap a car fits through,
from the one on the road as the never-held car gets there to the one there
as the waiting car does; a stream with gaps follows. A barrier's arm crosses
the road as the waiting car gets there (on the first timed crossing that is
the never-held car too). Every other crossing is a convoy, so the stops rise
with the crossings: one on level 1, eight or so on the last levels. Element
0 and level 1 leave a long gap between the stream's cars, so that one hold
made at almost any moment gets a newcomer through.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scene_kit import (CENTRE, PHYSICS, WHITE, Files, Kit, button_component, card_button, comp, dump_compact,  # noqa: E402
                       image, inset, main, model, r3, rect, scene_doc, template, text_label, vec)
from scene_kit import landscape_rect  # noqa: E402

KIT = Kit()
obj, shape, ui, label, button = KIT.obj, KIT.shape, KIT.ui, KIT.label, KIT.button
LEVELS = 20
SCENE = "Game_5_TrafficRun"

ROAD_W = 5.0
GAP = 26.0          # least distance between two crossings along the road
STRAIGHT = 11.0     # straight road each side of a crossing
CAR_SPEED = 15.0    # the player's car, units a second
STEP = 0.02         # the scene's physics step
REACH = 0.1         # the car's reach distance for a waypoint

GRASS = [0.42, 0.68, 0.36, 1]
ROAD = [0.27, 0.29, 0.33, 1]
ROAD_SIDE = [0.2, 0.21, 0.24, 1]
WATER = [0.22, 0.55, 0.86, 1]
LINE = [0.98, 0.96, 0.86, 1]
CAR_COLOURS = [[0.93, 0.36, 0.33, 1], [0.98, 0.74, 0.2, 1], [0.36, 0.56, 0.93, 1], [0.6, 0.42, 0.85, 1],
               [0.95, 0.55, 0.75, 1], [0.3, 0.78, 0.75, 1]]


def kinematic():
    return {"type": "RigidBody", "fields": {"isKinematic": True, "useGravity": False}}


def trigger_box(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"size": vec(*size), "center": vec(*center), "isTrigger": True}}


# ---------------------------------------------------------------------------
# The road: a polyline of waypoints.

def build_path(rng, level, length, crossings):
    """Waypoints (x, z) from z = 0 to z = length; straight along z around
    every crossing, S-bends in between where there is room."""
    points = [(0.0, 0.0)]
    x = 0.0
    z = 0.0
    stops = [c["s"] for c in crossings] + [length]
    for s in stops:
        straight_from = s - STRAIGHT
        room = straight_from - z - 6
        if room >= 14 and level > 0:
            # An S-bend: shift sideways with a smooth step, a point every 3 units.
            shift = rng.choice([-1, 1]) * rng.uniform(2.5, 3.5 + 0.2 * min(level, 15))
            if abs(x + shift) > 8:
                shift = -shift
            z0 = z + 3
            bend = min(room, 24.0)
            steps = max(4, int(bend / 3))
            for i in range(1, steps + 1):
                t = i / steps
                e = (1 - math.cos(math.pi * t)) / 2
                points.append((x + shift * e, z0 + bend * t))
            x += shift
            z = z0 + bend
        # Straight on to the crossing and past it.
        end = min(s + STRAIGHT, length)
        while z + 8 < end:
            z += 8
            points.append((x, z))
        z = end
        points.append((x, z))
    return points


def path_x_at(points, z):
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        if z0 <= z <= z1:
            t = 0 if z1 == z0 else (z - z0) / (z1 - z0)
            return x0 + (x1 - x0) * t
    return points[-1][0]


def idle_arrival(points, z):
    """Seconds from the tap until a car that is never held has its centre at
    z. It drives as the car does: CAR_SPEED x STEP a step straight at its
    waypoint, landing on it when it is nearer (the rest of that step is lost)
    and heading for the next one once it is within REACH."""
    at, target, step = points[0], 0, 0
    while at[1] < z:
        step += 1
        tx, tz = points[target]
        d = math.hypot(tx - at[0], tz - at[1])
        move = CAR_SPEED * STEP
        at = (tx, tz) if d <= move else (at[0] + (tx - at[0]) * move / d, at[1] + (tz - at[1]) * move / d)
        if math.hypot(tx - at[0], tz - at[1]) < REACH:
            target = min(target + 1, len(points) - 1)
    return step * STEP


def road_objects(points):
    # The road also runs on behind the start, so the waiting car is on a road.
    out = [obj("RoadBehind", (points[0][0], -0.07, points[0][1] - 15), None,
               [shape("box", (ROAD_W, 0.1, 30), ROAD)])]
    for i, ((x0, z0), (x1, z1)) in enumerate(zip(points, points[1:])):
        dx, dz = x1 - x0, z1 - z0
        seg = math.hypot(dx, dz)
        yaw = math.degrees(math.atan2(dx, dz))
        out.append(obj("Road%02d" % i, ((x0 + x1) / 2, -0.07, (z0 + z1) / 2), (0, yaw, 0),
                       [shape("box", (ROAD_W, 0.1, seg + 0.9), ROAD)]))
    return out


# ---------------------------------------------------------------------------
# Crossings. Each returns its objects and a line for --list.

def car_body(name, colour, length=4.0, width=1.8, extra=None, tag="Obstacles", position=(0, 0, 0), rotation=None):
    comps = [kinematic(), trigger_box((width, 1.2, length), (0, 0.6, 0))] + (extra or [])
    kids = [
        obj("Body", (0, 0.45, 0), None, [shape("box", (width, 0.7, length), colour)]),
        obj("Cabin", (0, 1.0, -0.2 * length / 4), None, [shape("box", (width * 0.8, 0.5, length * 0.45),
                                                              [0.85, 0.92, 0.98, 1])]),
    ]
    return obj(name, position, rotation, comps, kids, tag=tag)


SOLID = 5.0        # car to car in a convoy's column: no gap a car fits through
CLEAR = 3.25       # a crossing car this far past the road's centre has left the car's way
FIRST_GAP = 4.0    # least seconds between the stream's cars on element 0 and level 1


def convoy(rng, level, index, s, x_road, arrive, late):
    """A column of cars bumper to bumper, then a stream with gaps. The
    column's first car meets a car that never stopped (it arrives at
    `arrive`); its last meets one that waited `late` seconds at the
    crossings before, so that one stops here too, and drives on when the
    column has passed: all who come in time leave together. Returns the
    group, a line for --list and that car's wait."""
    speed = r3(5.0 + 0.35 * level + rng.uniform(0, 1.5))
    # The first levels teach the one hold: a long gap behind the column, so
    # a newcomer who lets go at almost any moment gets through.
    gap_time = FIRST_GAP if level <= 1 else max(1.0, 1.9 - 0.045 * level)
    spacing = r3(5.8 + gap_time * speed + rng.uniform(0, 3))
    direction = rng.choice([-1, 1])
    # Each car's distance from the road at the tap: the column from the
    # never-stopped car's to the waiting car's, then the stream, long
    # enough to be still passing well after any car could arrive.
    first, last = speed * arrive, speed * (arrive + late)
    column = [last - k * SOLID for k in range(int((last - first) / SOLID + 0.5) + 1)][::-1]
    lasts = arrive + late + 14 + 2 * index
    stream = [last + k * spacing for k in range(1, int(math.ceil(speed * (lasts - arrive - late) / spacing)) + 2)]
    distances = column + stream
    wait = CLEAR / speed + 3.3 / CAR_SPEED
    yaw = 90 if direction > 0 else -90
    lane = obj("Lane", (0, -0.08, s), None, [shape("box", (140, 0.1, ROAD_W + 1), ROAD_SIDE)])
    cars = []
    for k, d in enumerate(distances):
        x = x_road - direction * d
        colour = CAR_COLOURS[(index + k) % len(CAR_COLOURS)]
        cars.append(car_body("Car%02d" % k, colour, position=(x, 0, s), rotation=(0, yaw, 0),
                             extra=[{"type": "TrafficCar", "fields": {"moveTrafficSpeed": speed}}]))
    group = obj("Convoy%d" % index, (0, 0, 0), None, None, [lane] + cars)
    return group, "convoy v%.1f column %d gap %.1fs" % (speed, len(column), (spacing - 5.8) / speed), wait


SHIPS = {
    "ferry": {"length": 7.0, "width": 2.6, "speed": 5.0, "colour": [0.95, 0.95, 0.95, 1]},
    "boat": {"length": 4.5, "width": 2.0, "speed": 8.0, "colour": [0.93, 0.45, 0.25, 1]},
    "speedboat": {"length": 3.6, "width": 1.6, "speed": 12.0, "colour": [0.98, 0.8, 0.2, 1]},
}


def ship_template(name):
    spec = SHIPS[name]
    length, width = spec["length"], spec["width"]
    root = obj(name, None, None, [
        kinematic(), trigger_box((width, 1.4, length), (0, 0.5, 0)),
        {"type": "MoveShipTraffic", "fields": {"moveSpeedShip": spec["speed"]}},
    ], [
        obj("Hull", (0, 0.2, 0), None, [shape("box", (width, 0.6, length), spec["colour"])]),
        obj("Bow", (0, 0.2, length / 2), (0, 45, 0), [shape("box", (width * 0.7, 0.6, width * 0.7), spec["colour"])]),
        obj("Deck", (0, 0.75, -length * 0.1), None, [shape("box", (width * 0.7, 0.5, length * 0.4),
                                                           [0.3, 0.35, 0.45, 1])]),
    ], tag="Obstacles")
    return template(root)


def ship_lane(rng, level, index, s, x_road):
    kinds = ["ferry", "boat"] if level < 8 else ["boat", "speedboat"] if level >= 14 else ["ferry", "boat", "speedboat"]
    interval = r3(max(2.4, 4.2 - 0.09 * level + rng.uniform(0, 0.6)))
    direction = rng.choice([-1, 1])
    start = x_road - direction * 42
    lane_children = []
    # A slight bow in the channel away from the road; straight where it meets the road.
    for k, dx in enumerate([0, 14, 28, 42, 56, 70, 84]):
        wobble = 0 if abs(dx - 42) < 15 else math.sin(dx / 9.0) * 1.2
        lane_children.append(obj("P%d" % k, (direction * dx, 0, wobble)))
    lane = obj("ShipLane%d" % index, (start, 0, s), None, [
        {"type": "Waypoints"},
        {"type": "ShipWaypointsRender", "fields": {
            "_obstacle": [{"template": "traffic/ships/" + k} for k in kinds],
            "_timeStart": r3(rng.uniform(0.2, 1.0)), "_timeRendering": interval}},
    ], lane_children)
    water = obj("River", (0, -0.09, s), None, [shape("box", (160, 0.1, 9), WATER)])
    rails = [obj("Rail%s" % side, (x_road + sign * (ROAD_W / 2 + 0.2), 0.25, s), None,
                 [shape("box", (0.3, 0.5, 10), [0.85, 0.85, 0.88, 1])])
             for side, sign in (("L", -1), ("R", 1))]
    group = obj("River%d" % index, (0, 0, 0), None, None, [water] + rails + [lane])
    return group, "ships %s every %.1fs" % ("/".join(kinds), interval)


def roundabout(rng, level, index, s, x_road):
    radius = 7.0
    count = 3 if level < 12 else 4
    name = "Roundabout%d" % index
    kids = [obj("Ring", (0, -0.085, 0), None, [shape("cylinder", (2 * radius + 5, 0.1, 2 * radius + 5), ROAD_SIDE)]),
            obj("Island", (0, -0.01, 0), None, [shape("cylinder", (2 * radius - 5.2, 0.06, 2 * radius - 5.2), GRASS)])]
    phase = rng.uniform(0, 360)
    cars = []
    for k in range(count):
        a = math.radians(phase + k * 360.0 / count)
        # Circling clockwise seen from above (a positive turn about +y): the nose points along the turn.
        px, pz = x_road + radius * math.sin(a), s + radius * math.cos(a)
        yaw = math.degrees(a) + 90
        cars.append(car_body("%sCar%d" % (name, k), CAR_COLOURS[(k + 2) % len(CAR_COLOURS)], position=(px, 0, pz),
                             rotation=(0, yaw, 0),
                             extra=[{"type": "RotationCenter", "fields": {"target": {"ref": name}}}]))
    group = obj(name, (x_road, 0, s), None, None, kids)
    return group, cars, "roundabout %d cars" % count


def spinner(rng, level, index, s, x_road, arrive):
    """A barrier whose arm crosses the road at `arrive`. Returns the pivot,
    a line for --list and the wait of a car that stops for the arm."""
    side = rng.choice([-1, 1])
    speed = r3(0.75 + 0.03 * level + rng.uniform(0, 0.2))  # x 100 degrees a second
    arm = 11.0
    name = "Spinner%d" % index
    # The arm (along the pivot's +x) points across the road, at -side, just
    # as a car that never stopped gets there; it turns only while the run is on.
    across = 0.0 if side < 0 else 180.0
    yaw = r3((across - 100 * speed * side * arrive) % 360)
    pivot = obj(name, (x_road + side * 6.0, 0, s), (0, yaw, 0), [
        {"type": "RotatorObjectGame5Traffic", "fields": {"speedRotation": vec(0, speed * side, 0)}},
    ], [
        obj("Post", (0, 0.9, 0), None, [shape("cylinder", (1.0, 1.8, 1.0), [0.35, 0.36, 0.4, 1])]),
        obj("Arm", (arm / 2, 1.0, 0), None, [
            trigger_box((arm, 0.8, 0.8)),
            shape("box", (arm, 0.5, 0.5), [0.95, 0.3, 0.25, 1]),
        ], [obj("Stripe%d" % k, (-arm / 2 + 1 + 2.2 * k, 0.01, 0), None,
                [shape("box", (1.0, 0.52, 0.52), [0.98, 0.98, 0.98, 1])]) for k in range(5)], tag="Obstacles"),
    ])
    # The arm sweeps the car's length and more at 6 units from the pivot.
    wait = 2.5 / math.radians(100 * speed * 6) + 3.3 / CAR_SPEED
    return pivot, "spinner %.0f deg/s" % (speed * 100), wait


# ---------------------------------------------------------------------------
# The level.

def player_car():
    wheels = []
    refs = []
    for n, (wx, wz) in (("WFL", (-0.85, 1.1)), ("WFR", (0.85, 1.1)), ("WRL", (-0.85, -1.1)), ("WRR", (0.85, -1.1))):
        wheels.append(obj(n, (wx, 0.35, wz), None, [
            {"type": "WheelCollider", "fields": {"radius": 0.3, "suspensionDistance": 0.02}}]))
        refs.append({"ref": "Car/" + n})
    tyres = [obj("Tyre%d" % i, (wx, 0.3, wz), (0, 0, 90), [shape("cylinder", (0.6, 0.3, 0.6), [0.1, 0.1, 0.12, 1])])
             for i, (wx, wz) in enumerate(((-0.85, 1.1), (0.85, 1.1), (-0.85, -1.1), (0.85, -1.1)))]
    lights = [obj("TailLight%s" % side, (x, 0.55, -1.62), None, [shape("box", (0.4, 0.2, 0.1), [1, 0.1, 0.1, 1])])
              for side, x in (("L", -0.5), ("R", 0.5))]
    comps = [
        kinematic(),
        {"type": "BoxCollider", "fields": {"size": [1.6, 1.0, 3.2], "center": [0, 0.5, 0]}},
        {"type": "MovePlayerTraffic", "fields": {"tailLightL": {"ref": "Car/TailLightL"},
                                                 "tailLightR": {"ref": "Car/TailLightR"}}},
        {"type": "CarController", "fields": {"m_WheelColliders": refs, "MaxCarSpeed": 33.5, "m_Downforce": 0}},
        {"type": "CarUserControl", "fields": {"inputType": "Mobile"}},
    ]
    body = [
        obj("Body", (0, 0.5, 0), None, [shape("box", (1.6, 0.6, 3.2), [0.98, 0.98, 1.0, 1])]),
        obj("Cabin", (0, 0.98, -0.25), None, [shape("box", (1.3, 0.45, 1.6), [0.2, 0.45, 0.85, 1])]),
        obj("Stripe", (0, 0.81, 0.6), None, [shape("box", (0.4, 0.02, 1.9), [0.2, 0.45, 0.85, 1])]),
    ]
    return obj("Car", (0, 0, 0), None, comps, body + tyres + lights + wheels, tag="Player")


def finish_gate(points, length):
    z = length - 8
    x = path_x_at(points, z)
    confetti = []
    colours = [[1, 0.85, 0.2, 1], [0.95, 0.35, 0.55, 1], [0.35, 0.75, 0.95, 1]]
    for k, dx in enumerate((-3.5, 0, 3.5)):
        confetti.append(obj("Confetti%d" % k, (dx, 4.2, 0), None, [
            {"type": "ParticleEffect", "fields": {"burstMin": 40, "burstMax": 60, "lifetime": 2.5,
                                                  "color": colours[k], "playOnStart": True}},
            {"type": "DeleteObject", "fields": {"timeDelete": 3}},
        ], active=False))
    kids = [
        obj("PostL", (-ROAD_W / 2 - 0.6, 1.6, 0), None, [shape("box", (0.4, 3.2, 0.4), [0.95, 0.95, 0.95, 1])]),
        obj("PostR", (ROAD_W / 2 + 0.6, 1.6, 0), None, [shape("box", (0.4, 3.2, 0.4), [0.95, 0.95, 0.95, 1])]),
        obj("Banner", (0, 3.2, 0), None, [shape("box", (ROAD_W + 1.6, 0.8, 0.2), [0.12, 0.12, 0.14, 1])]),
    ]
    for k in range(8):
        kids.append(obj("Check%d" % k, (-ROAD_W / 2 - 0.4 + k * 0.85 + 0.4, 3.2 + (0.2 if k % 2 else -0.2), -0.12),
                        None, [shape("box", (0.42, 0.4, 0.02), [0.98, 0.98, 0.98, 1])]))
    kids.append(obj("Line", (0, -0.015, 0), None, [shape("box", (ROAD_W, 0.02, 1.2), [0.98, 0.98, 0.98, 1])]))
    comps = [
        trigger_box((ROAD_W + 1, 3, 1.0), (0, 1.5, 0)),
        {"type": "FinishGame5Traffic", "fields": {"confettiExplosion": [{"ref": "Finish/" + c["name"]}
                                                                        for c in confetti]}},
    ]
    return obj("Finish", (x, 0, z), None, comps, kids + confetti)


def coin(name, x, z):
    return obj(name, (x, 0.9, z), None, [
        {"type": "SphereCollider", "fields": {"radius": 0.8, "isTrigger": True}},
        {"type": "RotatorObjectGame5Traffic", "fields": {"speedRotation": [0, 2, 0]}},
    ], [obj("Face", (0, 0, 0), (0, 0, 90), [model("props/coin")], scale=(1.25, 1.25, 1.25))], tag="Coin")


def scenery(rng, points, length, blocked):
    out = []
    for k in range(int(length / 7)):
        z = rng.uniform(-10, length + 10)
        if any(abs(z - b) < 9 for b in blocked):
            continue
        side = rng.choice([-1, 1])
        x = path_x_at(points, max(0, min(length, z))) + side * rng.uniform(5, 13)
        if rng.random() < 0.75:
            h = rng.uniform(1.6, 2.8)
            out.append(obj("Tree%02d" % k, (x, 0, z), None, None, [
                obj("Trunk", (0, h * 0.3, 0), None, [shape("cylinder", (0.35, h * 0.6, 0.35), [0.45, 0.3, 0.2, 1])]),
                obj("Crown", (0, h * 0.8, 0), None, [shape("sphere", (h * 0.8, h * 0.9, h * 0.8),
                                                           [0.2, 0.55 + rng.uniform(0, 0.15), 0.25, 1])]),
            ]))
        else:
            w, d, hh = rng.uniform(2.5, 4), rng.uniform(2.5, 4), rng.uniform(1.5, 3)
            out.append(obj("House%02d" % k, (x + side * 2, hh / 2, z), (0, rng.choice([0, 90]), 0),
                           [shape("box", (w, hh, d), rng.choice([[0.95, 0.9, 0.8, 1], [0.85, 0.75, 0.65, 1]]))],
                           [obj("Roof", (0, hh / 2 + 0.3, 0), None, [shape("box", (w + 0.3, 0.6, d + 0.3),
                                                                           [0.75, 0.3, 0.25, 1])])]))
    # A windmill that turns while the run is on.
    z = length * 0.5
    x = path_x_at(points, z) - 12
    out.append(obj("Windmill", (x, 0, z), None, None, [
        obj("Tower", (0, 2.5, 0), None, [shape("cylinder", (1.2, 5, 1.2), [0.95, 0.95, 0.92, 1])]),
        obj("Hub", (0, 5, -0.8), None, [{"type": "RotatorObjectGame5Traffic", "fields": {"speedRotation": [0, 0, 0.6]}}],
            [obj("Blade%d" % k, (0, 0, 0), (0, 0, k * 90), None,
                 [obj("Sail", (0, 1.7, 0), None, [shape("box", (0.5, 3.2, 0.05), [0.9, 0.85, 0.75, 1])])])
             for k in range(4)]),
    ]))
    return out


KINDS_BY_LEVEL = [
    # (first level, kinds that may appear from it)
    (0, ["convoy"]),
    (3, ["convoy", "ships"]),
    (5, ["convoy", "ships", "spinner"]),
    (7, ["convoy", "ships", "spinner", "roundabout"]),
]


def crossing_plan(rng, level):
    length = 110 + 9 * max(level, 1) if level else 90
    # Element 0 and level 1: one convoy, one hold to learn.
    count = 1 if level <= 1 else min(1 + (level + 1) // 2, int((length - 70) / GAP) + 1)
    kinds = [ks for first, ks in KINDS_BY_LEVEL if level >= first][-1]
    first = 40.0
    last = length - 30.0
    spread = (last - first) / max(1, count - 1) if count > 1 else 0
    # A roundabout stops the car on its way in and out: few of them, so
    # that the stops rise with the levels rather than with the draw.
    roundabouts = 1 if level < 13 else 2
    plan = []
    for i in range(count):
        s = first + i * spread if count > 1 else (first + last) / 2
        # Each newly unlocked kind shows up first on its own level.
        unlocks = level in (3, 5, 7)
        kind = kinds[-1] if i == 0 and unlocks else rng.choice(kinds)
        # Every other crossing a convoy (the second too, where the first
        # shows the new kind): the stops every level counts on. Ships and
        # roundabouts meet a car only by chance: a ship's kind is drawn at
        # random, roundabout cars circle before the tap.
        if (i % 2 == 0 and not (i == 0 and unlocks)) or (i == 1 and unlocks):
            kind = "convoy"
        if kind == "roundabout":
            roundabouts -= 1
            if roundabouts < 0:
                kind = rng.choice(kinds[:-1])
        plan.append({"s": round(s), "kind": kind})
    return length, plan


def build_level(level):
    rng = random.Random(5000 + level)
    length, plan = crossing_plan(rng, level)
    points = build_path(rng, level, length, plan)
    path = obj("WaypointsPathPlayer", (0, 0, 0), None, [{"type": "WaypointsPlayer"}],
               [obj("W%02d" % i, (x, 0, z)) for i, (x, z) in enumerate(points)])
    line = obj("CentreLine", (0, 0, 0), None, [
        {"type": "Line", "fields": {"width": 0.22, "color": LINE}},
        {"type": "LineRend", "fields": {"_pointTransforms": [{"ref": "WaypointsPathPlayer/W%02d" % i}
                                                             for i in range(len(points))]}},
    ])
    objects = [obj("Ground", (0, -0.12, length / 2), None, [shape("box", (400, 0.1, length + 160), GRASS)])]
    objects += road_objects(points)
    summary = []
    ring_cars = []
    blocked = []
    late = 0.0  # how long a car that stopped at every timed crossing so far has waited
    for i, c in enumerate(plan):
        s = c["s"]
        x = path_x_at(points, s)
        blocked.append(s)
        arrive = idle_arrival(points, s)
        if c["kind"] == "convoy":
            group, line_text, wait = convoy(rng, level, i, s, x, arrive, late)
            late += wait
        elif c["kind"] == "ships":
            group, line_text = ship_lane(rng, level, i, s, x)
        elif c["kind"] == "spinner":
            group, line_text, wait = spinner(rng, level, i, s, x, arrive + late)
            late += wait
        else:
            group, cars, line_text = roundabout(rng, level, i, s, x)
            ring_cars += cars
        objects.append(group)
        summary.append("%s@%d" % (line_text, s))
    objects += ring_cars
    coins = []
    marks = [0.0] + [c["s"] for c in plan] + [length - 8]
    for a, b in zip(marks, marks[1:]):
        if b - a < 20:
            continue
        mid = (a + b) / 2
        for k in range(3):
            z = mid - 3 + 3 * k
            coins.append(coin("Coin%02d" % len(coins), path_x_at(points, z), z))
    objects += coins
    objects += scenery(rng, points, length, blocked)
    objects += [path, line, finish_gate(points, length), player_car()]
    root = obj("level%02d" % level, None, None, None, objects)
    text = "level %2d: %3d units, %d waypoints, %d coins: %s" % (level, length, len(points), len(coins),
                                                                  ", ".join(summary))
    return template(root), text


# ---------------------------------------------------------------------------
# The level scene: camera, sound, the level's build point and generator, the
# manager and the canvas.

DARK = [0.1, 0.1, 0.12, 1]
SHADE = [0.05, 0.08, 0.12, 0.45]


def panel(name, component, title, text, colour, method, sub, won):
    """An end card: the level, the coins of this run, a tip, and on a crash its reason."""
    return KIT.end_card(name, component, title, [card_button("Button", text, method, colour)], lines=[("Sub", sub)],
                        level_key="Game9TrafficRun", coin_key="CoinGame5", reason=not won, confetti=won)


CAMERA_OFFSET = (0, 27, -5)
TAP_TOP = 360  # canvas units: the top row (down to 255) and the progress bar (290-330) stay out of the tap band


def canvas():
    progress = ui("Progress", (0.5, 1), (0.5, 1), (0.5, 1), (0, -290), (620, 40), [
        image([0.9, 0.92, 0.95, 1]),
        {"type": "LevelProgressUIGame5Traffic", "fields": {"uiFillImage": {"ref": "Canvas/Progress/Fill"},
                                                           "uiStartText": {"ref": "Canvas/Progress/StartText"},
                                                           "uiEndText": {"ref": "Canvas/Progress/EndText"}}},
    ], [
        obj("Fill", components=[rect((0, 0), (1, 1)),
                                image([0.98, 0.7, 0.15, 1], fillAmount=0, fillDirection="Horizontal")]),
        label("StartText", "1", 48, DARK, anchor=(0, 0.5), position=(-60, 0), size=(130, 100)),
        label("EndText", "2", 48, DARK, anchor=(1, 0.5), position=(60, 0), size=(130, 100)),
    ])
    hub = button("Hub", (0, 1), (160, -180), (240, 150), [0.3, 0.45, 0.8, 1], "Hub", 44, "Canvas/Hub", "MoveMenu",
                 "MenuStart", [comp("MoveMenu", nameMenu="Hub")])
    coins = ui("Coins", (0.5, 1), (0.5, 1), CENTRE, (-20, -180), (260, 110), [image(SHADE)],
               [ui("Icon", (0, 0.5), (0, 0.5), CENTRE, (48, 0), (64, 64), [image(WHITE, sprite="images/coin.png")]),
                label("CoinText", "0", 56, [1, 0.88, 0.3, 1], anchor=CENTRE, position=(30, 0), size=(180, 90))])
    coins["children"][-1]["components"].append(comp("CoinFlight", coin={"ref": "Canvas/FlyingCoin"}))
    speed = ui("Speed", (1, 1), (1, 1), CENTRE, (-170, -180), (260, 110), [image(SHADE)],
               [label("SpeedText", "0", 56, WHITE, anchor=CENTRE, position=(-30, 0), size=(160, 90)),
                label("Unit", "mph", 32, [1, 1, 1, 0.8], anchor=(1, 0.5), position=(-45, -4), size=(110, 72))])
    # The dim covers the screen; its "Tap" band, below the top row (Hub,
    # coins, speed, progress), takes the tap, so the Hub button stays clear of it.
    # Clear: the dim behind it is the look; a button without an image would draw a face.
    tap_band = obj("Tap", components=[inset(0, TAP_TOP), image([0, 0, 0, 0]),
                                      button_component("LevelController", "GameManagerGame5Traffic",
                                                       "StartGameTraffic")])
    tap_play = ui("TapToPlay", (0, 0), (1, 1), None, None, (0, 0), [image([0.05, 0.08, 0.12, 0.28])],
                  [tap_band, label("Prompt", "Tap to play", 104, anchor=CENTRE, position=(0, -120), size=(1000, 160))])
    # The first play's hint (FirstPlayHint on LevelController), under the prompt; in landscape the
    # layout shrinks but the text does not, so there its line is as wide as the text needs.
    # Under the progress bar, over the far road: the car and the crossing just ahead of it stay clear.
    hint = ui("Hint", (0.5, 1), (0.5, 1), CENTRE, (0, -400), (1000, 100),
              [landscape_rect((0.5, 1), CENTRE, (0, -440), (2000, 100)), image([0.05, 0.08, 0.12, 0.75]),
               text_label("", 46)], active=False)
    tap_stop = ui("TapToStop", (0.5, 0), (0.5, 0), CENTRE, (0, 100), (640, 96), [image([0.05, 0.08, 0.12, 0.4])],
                  [label("Label", "Hold to stop", 50)], active=False)
    complete = panel("LevelComplete", "NextLevelGame5Traffic", "Level complete!", "Next level", [0.25, 0.72, 0.35, 1],
                     "NextLevel", "You made it through the traffic", True)
    restart = panel("LevelRestart", "RestartLevelGame5Traffic", "Crash!", "Try again", [0.93, 0.36, 0.33, 1],
                    "RestartLevels", "Wait for a gap, then let go", False)
    # With it, once the car drives, a hand holding the "Hold to stop" bar until the first hold.
    return KIT.canvas([progress, coins, speed, tap_stop, tap_play, hub, hint, KIT.first_move_hand(), KIT.flying_coin(),
                       complete, restart])


def build_scene():
    camera = obj("Main Camera", CAMERA_OFFSET, (60, 0, 0), [
        {"type": "Camera", "fields": {"fieldOfView": 60, "far": 400, "background": [0.6, 0.8, 0.95, 1]}},
        {"type": "CameraMove", "fields": {"offset": vec(*CAMERA_OFFSET)}},
    ], tag="MainCamera")
    # Holding the screen brakes: the vehicle controller's pedal is the other way round.
    hold = obj("HoldInput", components=[{"type": "HoldVirtualAxis", "fields": {
        "axisName": "Vertical", "heldValue": 0, "releasedValue": 1}}])
    build_point = obj("BuildPoint", (0, 0, 0))
    generator = obj("LevelGenerator", components=[{"type": "LevelGeneratorGame5Traffic", "fields": {
        "_buildPoint": {"ref": "BuildPoint"},
        "_levelCar": [{"template": "traffic/levels/level%02d" % n} for n in range(LEVELS + 1)]}}])
    manager = obj("LevelController", components=[{"type": "GameManagerGame5Traffic", "fields": {
        "_levelComplete": {"ref": "Canvas/LevelComplete"}, "_levelRestart": {"ref": "Canvas/LevelRestart"},
        "_taptoPlay": {"ref": "Canvas/TapToPlay"}, "_taptoStopCar": {"ref": "Canvas/TapToStop"},
        "coinText": {"ref": "Canvas/Coins/CoinText"}, "speedCaunt": {"ref": "Canvas/Speed/SpeedText"},
        "crashEffect": {"ref": "CrashEffect"}, "crashReason": "Your car hit the crossing traffic"}},
        {"type": "FirstPlayHint", "fields": {"storedKey": "hintTraffic", "levelKey": "Game9TrafficRun",
                                             "text": "Hold to stop the car, let go to drive",
                                             "label": {"ref": "Canvas/Hint"}, "hand": {"ref": "Canvas/Hand"},
                                             # A hold anywhere stops the car; the hand shows it on the bar.
                                             "target": {"ref": "Canvas/TapToStop"}, "anywhere": True}}])
    # The camera looks down from 27 units: bigger pieces than a chase camera needs.
    crash = KIT.crash_effect((0.95, 0.55, 0.15, 1), size=3.5)
    return scene_doc([camera, KIT.sound_manager(), hold, generator, build_point, manager, crash, canvas()], PHYSICS,
                     look={"palette": "traffic run"})


def dump(doc):
    return dump_compact(doc, 1)


def build(args):
    files = Files(dump)
    files.scene(SCENE, build_scene())
    for name in SHIPS:
        files.template("traffic/ships/" + name, ship_template(name))
    for level in range(LEVELS + 1):
        files.template("traffic/levels/level%02d" % level, *build_level(level))
    return files


if __name__ == "__main__":
    sys.exit(main(__file__, __doc__, build))
