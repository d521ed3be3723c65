"""Low-poly mesh building and a deterministic .glb writer.

Models are authored in the engine's space (x right, y up, z forward, left
handed). glTF is right handed, so x is mirrored on the way out; the engine's
loader mirrors it back. Every shape is convex: a face's winding is chosen to
face away from its piece's centre, so pieces never come out inside out.
"""
import json
import math
import struct


class Material:
    def __init__(self, name, rgba, flat=True, ground=None):
        self.name, self.rgba, self.flat, self.ground = name, rgba, flat, ground


def _sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def _cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def _dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def _norm(v):
    n = math.sqrt(_dot(v, v)) or 1.0
    return (v[0] / n, v[1] / n, v[2] / n)


def _newell(poly):
    n = [0.0, 0.0, 0.0]
    for i, a in enumerate(poly):
        b = poly[(i + 1) % len(poly)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    return _norm(n)


class Mesh:
    """Triangles grouped by material; one glTF primitive per material."""

    def __init__(self):
        self.groups = {}  # material name -> [material, positions, normals, indices]

    def _group(self, mat):
        return self.groups.setdefault(mat.name, [mat, [], [], []])

    def polygon(self, mat, poly, centre, normals=None):
        """A convex polygon, turned to face away from `centre`."""
        n = _newell(poly)
        mid = tuple(sum(p[i] for p in poly) / len(poly) for i in range(3))
        if _dot(n, _sub(mid, centre)) < 0:
            poly = list(reversed(poly))
            normals = list(reversed(normals)) if normals else None
            n = (-n[0], -n[1], -n[2])
        g = self._group(mat)
        base = len(g[1])
        for i, p in enumerate(poly):
            g[1].append(p)
            g[2].append(normals[i] if normals else n)
        for i in range(1, len(poly) - 1):
            g[3] += [base, base + i, base + i + 1]

    def box(self, mat, centre, size, bevel=0.0):
        """A box, its edges chamfered by `bevel`."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        b = min(bevel, hx * 0.9, hy * 0.9, hz * 0.9)
        P = lambda x, y, z: (cx + x, cy + y, cz + z)
        for s in (-1, 1):
            self.polygon(mat, [P(s * hx, y, z) for y, z in ((-hy + b, -hz + b), (hy - b, -hz + b), (hy - b, hz - b), (-hy + b, hz - b))], centre)
            self.polygon(mat, [P(x, s * hy, z) for x, z in ((-hx + b, -hz + b), (hx - b, -hz + b), (hx - b, hz - b), (-hx + b, hz - b))], centre)
            self.polygon(mat, [P(x, y, s * hz) for x, y in ((-hx + b, -hy + b), (hx - b, -hy + b), (hx - b, hy - b), (-hx + b, hy - b))], centre)
        if b <= 0:
            return
        for sa in (-1, 1):
            for sb in (-1, 1):
                # edges along z, along x, along y
                self.polygon(mat, [P(sa * hx, sb * (hy - b), -hz + b), P(sa * (hx - b), sb * hy, -hz + b),
                                   P(sa * (hx - b), sb * hy, hz - b), P(sa * hx, sb * (hy - b), hz - b)], centre)
                self.polygon(mat, [P(-hx + b, sa * hy, sb * (hz - b)), P(-hx + b, sa * (hy - b), sb * hz),
                                   P(hx - b, sa * (hy - b), sb * hz), P(hx - b, sa * hy, sb * (hz - b))], centre)
                self.polygon(mat, [P(sa * hx, -hy + b, sb * (hz - b)), P(sa * (hx - b), -hy + b, sb * hz),
                                   P(sa * (hx - b), hy - b, sb * hz), P(sa * hx, hy - b, sb * (hz - b))], centre)
                for sc in (-1, 1):
                    self.polygon(mat, [P(sa * hx, sb * (hy - b), sc * (hz - b)), P(sa * (hx - b), sb * hy, sc * (hz - b)),
                                       P(sa * (hx - b), sb * (hy - b), sc * hz)], centre)

    def prism(self, mat, profile, x0, x1, dx=(0.0, 0.0)):
        """A convex profile of (z, y) points extruded across x from x0 to x1;
        dx narrows the far side's top (roof tumblehome) by (inset at top, 0)."""
        left = [(x0, y, z) for z, y in profile]
        right = [(x1, y, z) for z, y in profile]
        if dx[0]:
            top = max(y for _, y in profile)
            left = [(x + (dx[0] if y >= top - 1e-6 else 0), y, z) for x, y, z in left]
            right = [(x - (dx[0] if y >= top - 1e-6 else 0), y, z) for x, y, z in right]
        centre = tuple(sum(p[i] for p in left + right) / (2 * len(profile)) for i in range(3))
        self.polygon(mat, left, centre)
        self.polygon(mat, right, centre)
        for i in range(len(profile)):
            j = (i + 1) % len(profile)
            self.polygon(mat, [left[i], left[j], right[j], right[i]], centre)

    def extrude(self, mat, outline, lo, hi, axis="z"):
        """A convex outline extruded along an axis from lo to hi. The outline's
        points are (x, y) for z, (x, z) for y and (z, y) for x."""
        def P(a, b, h):
            if axis == "z":
                return (a, b, h)
            if axis == "y":
                return (a, h, b)
            return (h, b, a)
        near = [P(a, b, lo) for a, b in outline]
        far = [P(a, b, hi) for a, b in outline]
        centre = tuple(sum(p[i] for p in near + far) / (2 * len(outline)) for i in range(3))
        self.polygon(mat, near, centre)
        self.polygon(mat, far, centre)
        for i in range(len(outline)):
            j = (i + 1) % len(outline)
            self.polygon(mat, [near[i], near[j], far[j], far[i]], centre)

    def cylinder(self, mat, centre, radius, length, axis="y", segments=12, radius2=None, smooth=False):
        """A cylinder (or a frustum, with radius2 at the + end) along an axis."""
        r2 = radius if radius2 is None else radius2

        def P(a, r, h):
            u, v = r * math.cos(a), r * math.sin(a)
            if axis == "x":
                return (centre[0] + h, centre[1] + u, centre[2] + v)
            if axis == "z":
                return (centre[0] + u, centre[1] + v, centre[2] + h)
            return (centre[0] + u, centre[1] + h, centre[2] + v)

        h = length / 2
        angles = [2 * math.pi * i / segments for i in range(segments)]
        self.polygon(mat, [P(a, radius, -h) for a in angles], centre)
        if r2 > 1e-6:
            self.polygon(mat, [P(a, r2, h) for a in angles], centre)
        for i, a in enumerate(angles):
            b = angles[(i + 1) % segments]
            quad = [P(a, radius, -h), P(b, radius, -h), P(b, r2, h), P(a, r2, h)]
            if r2 <= 1e-6:
                quad = quad[:3]
            normals = None
            if smooth and r2 > 1e-6:
                normals = [_norm(_sub(P(t, 1, 0), centre)) for t in (a, b, b, a)]
            self.polygon(mat, quad, centre, normals)

    def blob(self, mat, centre, radii, rings=4, segments=7, jitter=0.0, seed=1):
        """A low-poly ellipsoid; jitter roughens it into a rock (deterministic)."""
        rnd = _Lcg(seed)
        rows = []
        for r in range(rings + 1):
            phi = math.pi * r / rings
            row = []
            for s in range(segments):
                th = 2 * math.pi * (s + 0.5 * (r % 2)) / segments
                k = 1 + (rnd.next() - 0.5) * 2 * jitter if 0 < r < rings else 1
                row.append((centre[0] + radii[0] * k * math.sin(phi) * math.cos(th), centre[1] + radii[1] * k * math.cos(phi),
                            centre[2] + radii[2] * k * math.sin(phi) * math.sin(th)))
            rows.append(row)
        for r in range(rings):
            for s in range(segments):
                t = (s + 1) % segments
                a, b, c, d = rows[r][s], rows[r][t], rows[r + 1][t], rows[r + 1][s]
                if r == 0:
                    self.polygon(mat, [a, c, d], centre)
                elif r == rings - 1:
                    self.polygon(mat, [a, b, d], centre)
                else:
                    self.polygon(mat, [a, b, c], centre)
                    self.polygon(mat, [a, c, d], centre)


class _Lcg:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1103515245 * self.state + 12345) & 0x7FFFFFFF
        return self.state / 0x7FFFFFFF


class Node:
    def __init__(self, name, translation=(0, 0, 0), mesh=None, children=()):
        self.name, self.translation, self.mesh, self.children = name, translation, mesh, list(children)


def _f32(values):
    return b"".join(struct.pack("<f", v) for v in values)


def _r(v):
    return round(float(v), 6)


def write_glb(roots):
    """The model as .glb bytes; the same input always gives the same bytes."""
    doc = {"asset": {"version": "2.0", "generator": "minihaul tools/models"},
           "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [], "materials": [],
           "accessors": [], "bufferViews": [], "buffers": []}
    blob = bytearray()
    materials = {}

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        doc["bufferViews"].append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(doc["bufferViews"]) - 1

    def accessor(data, ctype, count, kind, extra=None):
        a = {"bufferView": view(data, 34963 if kind == "SCALAR" else 34962), "componentType": ctype, "count": count, "type": kind}
        a.update(extra or {})
        doc["accessors"].append(a)
        return len(doc["accessors"]) - 1

    def material(m):
        if m.name not in materials:
            entry = {"name": m.name, "pbrMetallicRoughness": {"baseColorFactor": [_r(c) for c in m.rgba],
                                                               "metallicFactor": 0.0, "roughnessFactor": 0.8}}
            extras = {"shading": "flat" if m.flat else "smooth"}
            if m.ground:
                extras["ground"] = m.ground
            entry["extras"] = extras
            if m.rgba[3] < 1:
                entry["alphaMode"] = "BLEND"
            doc["materials"].append(entry)
            materials[m.name] = len(doc["materials"]) - 1
        return materials[m.name]

    def mesh(name, m):
        prims = []
        for key in sorted(m.groups):
            mat, pos, nrm, idx = m.groups[key]
            gpos = [(-p[0], p[1], p[2]) for p in pos]  # engine (left-handed) to glTF
            gnrm = [(-n[0], n[1], n[2]) for n in nrm]
            gidx = []
            for t in range(0, len(idx), 3):
                gidx += [idx[t], idx[t + 2], idx[t + 1]]
            lo = [_r(min(p[i] for p in gpos)) for i in range(3)]
            hi = [_r(max(p[i] for p in gpos)) for i in range(3)]
            pa = accessor(_f32([c for p in gpos for c in p]), 5126, len(gpos), "VEC3", {"min": lo, "max": hi})
            na = accessor(_f32([c for n in gnrm for c in n]), 5126, len(gnrm), "VEC3")
            big = len(gpos) > 65535
            ia = accessor(b"".join(struct.pack("<I" if big else "<H", i) for i in gidx), 5125 if big else 5123, len(gidx), "SCALAR")
            prims.append({"attributes": {"POSITION": pa, "NORMAL": na}, "indices": ia, "material": material(mat)})
        doc["meshes"].append({"name": name, "primitives": prims})
        return len(doc["meshes"]) - 1

    def node(n):
        index = len(doc["nodes"])
        entry = {"name": n.name}
        doc["nodes"].append(entry)
        if any(n.translation):
            entry["translation"] = [_r(-n.translation[0]), _r(n.translation[1]), _r(n.translation[2])]
        if n.mesh is not None and n.mesh.groups:
            entry["mesh"] = mesh(n.name, n.mesh)
        if n.children:
            entry["children"] = [node(c) for c in n.children]
        return index

    doc["scenes"][0]["nodes"] = [node(r) for r in roots]
    while len(blob) % 4:
        blob.append(0)
    doc["buffers"].append({"byteLength": len(blob)})
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    while len(text) % 4:
        text += b" "
    total = 12 + 8 + len(text) + 8 + len(blob)
    return (struct.pack("<III", 0x46546C67, 2, total) + struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(blob), 0x004E4942) + bytes(blob))
