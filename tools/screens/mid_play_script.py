#!/usr/bin/env python3
"""Writes an input timeline that plays a truck level part-way, for a picture
of it mid-play: the first part dragged onto its outline, the second carried
half-way and still held when the picture is taken.

    tools/screens/mid_play_script.py VARIANT LEVEL WIDTH HEIGHT > script.txt

Pixels come from the level's template and the level scenes' camera
(orthographic, half-height 8, at least 9 units across, centred on the
origin), the same way a player's finger would find the parts.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def main():
    variant, level, width, height = (int(a) for a in sys.argv[1:5])
    path = os.path.join(ROOT, "content", "templates", "assembly", "truck%d" % variant, "level%02d.json" % level)
    root = json.load(open(path))["root"]
    group = {c["name"]: c for c in root["children"]}
    truck = group["Truck"]
    targets = {"Truck/" + t["name"]: t["position"] for t in truck["children"]}
    half_h = max(8.0, 9.0 / (2 * width / height))
    px = height / (2 * half_h)

    def screen(x, y):
        return "%.1f %.1f" % (width / 2 + x * px, height / 2 - y * px)

    lines = []
    t = 0.3
    for i, part in enumerate(group["Parts"]["children"][:2]):
        sx, sy = part["position"][:2]
        tp = targets[part["components"][0]["fields"]["partTop"]["ref"]]
        tx, ty = truck["position"][0] + tp[0], truck["position"][1] + tp[1]
        steps = 6 if i == 0 else 3  # the second stops half-way
        lines.append("%.2f press %s" % (t, screen(sx, sy)))
        for k in range(1, steps + 1):
            f = k / 6
            lines.append("%.2f move %s" % (t + 0.05 * k, screen(sx + (tx - sx) * f, sy + (ty - sy) * f)))
        if i == 0:
            lines.append("%.2f release" % (t + 0.4))
        t += 0.6
    print("\n".join(lines))


if __name__ == "__main__":
    main()
