"""The truck levels' look: which low-poly model each part shows, and the
Model children that stretch it over the flat panels the level generator
designs the part with (assembly_levels.py works out sizes and colliders
from the panels; this only dresses them)."""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "models"))
import generate as model_generator  # noqa: E402  (the truck models' sizes)
from scene_kit import r3  # noqa: E402

SILHOUETTE = [0.16, 0.18, 0.22, 0.45]  # a target: a see-through shadow of its part


# Each part shows a low-poly model (tools/models/generate.py) in
# place of its flat panels, stretched over the panels it replaces. Models are
# visual only; the colliders above are worked out from the panels as before.

MODEL_DEPTH = 0.25   # the models' z scale: the camera looks along z, so depth only orders them
TILT = 15            # degrees the models lean back, so the sun lights their faces and their tops show
# part name -> (model, tinted with the part's paint, depth rank: higher is nearer the camera)
PART_MODELS = {
    "Chassis": ("chassis", False, 0), "Cargo": (None, True, 1), "Exhaust": ("exhaust", False, 1),
    "Cabin": ("cabin", True, 2), "Logo": ("sign", True, 3), "Stripe": ("stripe", True, 3),
    "Hatch": ("hatch", True, 3), "Load": ("load", False, 3), "Crates": ("crates", True, 3),
    "Chute": ("chute", True, 3), "Ladder": ("ladder", False, 3), "Car": ("car", True, 3), "Bin": ("bin", True, 3),
    "Logs": ("logs", False, 3), "Beacon": ("beacon", False, 3), "Window": ("window", False, 4),
    "Bumper": ("bumper", False, 4), "FrontWheel": ("front_wheel", False, 5), "RearWheels": ("rear_wheels", False, 5),
}
CARGO_MODELS = {"box": "box_body", "container": "box_body", "fire": "box_body", "garbage": "box_body",
                "dump": "box_body", "tanker": "tank", "logger": "cargo", "flatbed": "flatbed", "mixer": "drum",
                "carrier": "carrier"}
GLASS = [0.62, 0.84, 0.95, 1.0]
GRASS = {1: [0.45, 0.78, 0.36, 1.0], 2: [0.86, 0.7, 0.42, 1.0]}  # a green verge; sand under the warm sky
_bounds = {}


def model_bounds(name):
    """(x0, y0, z0, x1, y1, z1) of every vertex of trucks/NAME, in the engine's space."""
    if name not in _bounds:
        pts = []

        def walk(node, o):
            at = tuple(o[i] + node.translation[i] for i in range(3))
            if node.mesh:
                for group in node.mesh.groups.values():
                    pts.extend(tuple(at[i] + q[i] for i in range(3)) for q in group[1])
            for child in node.children:
                walk(child, at)
        for root in model_generator.MODELS["trucks/" + name]():
            walk(root, (0.0, 0.0, 0.0))
        _bounds[name] = tuple(f(q[i] for q in pts) for f in (min, max) for i in range(3))
    return _bounds[name]


def paint(part):
    """The part's main colour: its largest panel that is not dark trim."""
    lit = [e for e in part.elements if max(e[5][:3]) > 0.3] or part.elements
    return max(lit, key=lambda e: e[3] * e[4])[5]


def dress(part, body):
    """The models a part shows: (model, x, y, w, h, tint or None, rank), in the part's frame."""
    if part.name not in PART_MODELS:
        return []
    name, tinted, rank = PART_MODELS[part.name]
    name = name or CARGO_MODELS[body]
    tint = paint(part) if tinted else None
    if part.name != "Cabin":
        hx, hy = part.bounds()
        return [(name, 0.0, 0.0, 2 * hx, 2 * hy, tint, rank)]
    # The cabin's own panel, then its bonnet and its glass where it has them.
    cab = part.elements[0]
    out = [(name, cab[1], cab[2], cab[3], cab[4], tint, rank)]
    for e in part.elements[2:]:
        if e[0] == "rect" and e[5] == cab[5]:
            out.append(("hood", e[1], e[2], e[3], e[4], tint, rank))
        elif e[5] == GLASS:
            out.append(("window", e[1], e[2], e[3], e[4], None, rank + 2))
    return out


def model_objects(dressing, scale, flip, silhouette=False):
    """One child per model, stretched over its region; sizes divided by `scale`."""
    out = []
    cos, sin = math.cos(math.radians(TILT)), math.sin(math.radians(TILT))
    for i, (name, x, y, w, h, tint, rank) in enumerate(dressing):
        x0, y0, z0, x1, y1, z1 = model_bounds(name)
        sx = w / (x1 - x0) / scale * (-1 if flip else 1)
        # Tipped back by TILT, the top shows too: the face and the top together are the panels' height.
        zs = MODEL_DEPTH
        sy = max((h / scale - zs * (z1 - z0) * sin) / ((y1 - y0) * cos), 0.4 * h / scale / (y1 - y0))
        my, mz = (y0 + y1) / 2, (z0 + z1) / 2
        front = -0.1 - 0.06 * rank  # the model's point nearest the camera
        fields = {"model": "trucks/" + name}
        if silhouette:
            fields.update({"color": SILHOUETTE, "castShadows": False})
        elif tint:
            fields["color"] = tint
        out.append({"name": "Model%d" % i if i else "Model",
                    "position": [r3(x / scale - sx * (x0 + x1) / 2), r3(y / scale - (cos * sy * my - sin * zs * mz)),
                                 r3(front - (sin * sy * y0 + cos * zs * z0))],
                    "rotation": [TILT, 0, 0], "scale": [r3(sx), r3(sy), zs],
                    "components": [{"type": "Model", "fields": fields}]})
    return out
