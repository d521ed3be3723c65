#include "engine/render/internal/shadow_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/object.h"

namespace mh {

namespace {

constexpr float kBig = std::numeric_limits<float>::max();
constexpr float kSmallestHalf = 2;  // world units: a view of one small thing still gets a sensible map

// The view slice's twelve edges, by corner index.
constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                               {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// The corners of the slice cut to heights lo..hi: corners inside, and where edges cross either height.
std::vector<Vec3> cutToHeights(const std::array<Vec3, 8>& slice, float lo, float hi) {
    std::vector<Vec3> points;
    for (Vec3 p : slice)
        if (p.y >= lo && p.y <= hi) points.push_back(p);
    for (const auto& e : kEdges) {
        Vec3 a = slice[static_cast<std::size_t>(e[0])], b = slice[static_cast<std::size_t>(e[1])];
        for (float h : {lo, hi}) {
            if ((a.y - h) * (b.y - h) >= 0 || a.y == b.y) continue;
            float t = (h - a.y) / (b.y - a.y);
            points.push_back(a + (b - a) * t);
        }
    }
    return points;
}

bool overlaps(const Bounds& a, Vec3 lo, Vec3 hi) {
    return a.centre.x + a.half.x >= lo.x && a.centre.x - a.half.x <= hi.x && a.centre.y + a.half.y >= lo.y &&
           a.centre.y - a.half.y <= hi.y && a.centre.z + a.half.z >= lo.z && a.centre.z - a.half.z <= hi.z;
}

// The corners of what can be seen of the slice: cut to the heights the
// solids in it span, since nothing is seen above or below them. Empty when
// no solid is in it.
std::vector<Vec3> seenPart(const std::array<Vec3, 8>& slice, const std::vector<Bounds>& solids) {
    Vec3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
    for (Vec3 p : slice) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    float bottom = kBig, top = -kBig;
    for (const Bounds& b : solids)
        if (overlaps(b, lo, hi)) {
            bottom = std::min(bottom, b.centre.y - b.half.y);
            top = std::max(top, b.centre.y + b.half.y);
        }
    if (bottom > top) return {};
    return cutToHeights(slice, bottom, top);
}

// A half-size rounded up to the next of eight steps per doubling: the map's
// scale changes in steps, not every frame a camera turns, so edges do not crawl.
float stepped(float half) {
    return std::exp2(std::ceil(std::log2(std::max(half, kSmallestHalf)) * 8) / 8);
}

// A box in the sun's axes: its centre and half-size along right, up and fwd.
Bounds inSunAxes(const ShadowFit& f, const Bounds& b) {
    auto spread = [&](Vec3 axis) {
        return std::fabs(axis.x) * b.half.x + std::fabs(axis.y) * b.half.y + std::fabs(axis.z) * b.half.z;
    };
    return {{dot(f.right, b.centre), dot(f.up, b.centre), dot(f.fwd, b.centre)},
            {spread(f.right), spread(f.up), spread(f.fwd)}};
}

}  // namespace

Bounds transformBounds(const Mat4& m, const Bounds& local) {
    Vec3 c = m.transformPoint(local.centre);
    Vec3 h;
    float* out[3] = {&h.x, &h.y, &h.z};
    for (int r = 0; r < 3; ++r)
        *out[r] = std::fabs(m.at(r, 0)) * local.half.x + std::fabs(m.at(r, 1)) * local.half.y +
                  std::fabs(m.at(r, 2)) * local.half.z;
    return {c, h};
}

std::array<Vec3, 8> viewSlice(const Camera& camera, float aspect, float from, float to) {
    const Transform& t = camera.transform();
    const Vec3 pos = t.position(), fwd = t.forward(), right = t.right(), up = t.up();
    const float n = std::max(from, 0.01f), f = std::max(to, n + 0.01f);
    std::array<Vec3, 8> c;
    for (int i = 0; i < 2; ++i) {
        const float d = i == 0 ? n : f;
        const float hh =
            camera.orthographic ? camera.orthographicHalfHeight(aspect) : camera.perspectiveHalfTan(aspect) * d;
        const float hw = hh * aspect;
        const Vec3 mid = pos + fwd * d;
        c[static_cast<std::size_t>(i * 4 + 0)] = mid - right * hw - up * hh;
        c[static_cast<std::size_t>(i * 4 + 1)] = mid + right * hw - up * hh;
        c[static_cast<std::size_t>(i * 4 + 2)] = mid + right * hw + up * hh;
        c[static_cast<std::size_t>(i * 4 + 3)] = mid - right * hw + up * hh;
    }
    return c;
}

Vec2 seenDepths(const Camera& camera, float aspect, float from, float to, const std::vector<Bounds>& solids) {
    const Vec3 pos = camera.transform().position(), fwd = camera.transform().forward();
    Vec2 d{kBig, -kBig};
    for (Vec3 p : seenPart(viewSlice(camera, aspect, from, to), solids)) {
        const float along = dot(p - pos, fwd);
        d = {std::min(d.x, along), std::max(d.y, along)};
    }
    if (d.x > d.y) return {to, to};
    return {std::max(d.x, from), std::min(d.y, to)};
}

bool ShadowFit::reaches(const Bounds& b) const {
    Bounds s = inSunAxes(*this, b);
    return s.centre.x + s.half.x >= min.x && s.centre.x - s.half.x <= max.x && s.centre.y + s.half.y >= min.y &&
           s.centre.y - s.half.y <= max.y && s.centre.z - s.half.z <= zMax;
}

ShadowFit fitShadowToView(Vec3 sunDirection, const std::array<Vec3, 8>& slice, const std::vector<Bounds>& solids,
                          const std::vector<Bounds>& casters, int mapSize, float margin) {
    ShadowFit f;
    f.fwd = sunDirection.normalized();
    f.right = cross(Vec3::up(), f.fwd).normalized();
    f.up = cross(f.fwd, f.right);
    const std::vector<Vec3> seen = seenPart(slice, solids);
    if (seen.empty()) return f;
    Vec3 smin{kBig, kBig, kBig}, smax{-kBig, -kBig, -kBig};
    for (Vec3 p : seen) {
        Vec3 s{dot(f.right, p), dot(f.up, p), dot(f.fwd, p)};
        smin = {std::min(smin.x, s.x), std::min(smin.y, s.y), std::min(smin.z, s.z)};
        smax = {std::max(smax.x, s.x), std::max(smax.y, s.y), std::max(smax.z, s.z)};
    }
    // Stepped sizes, the centre on whole texels: a square that moves with the
    // camera keeps its texels on the same world positions.
    const float size = static_cast<float>(mapSize);
    float hx = (smax.x - smin.x) / 2, hy = (smax.y - smin.y) / 2;
    hx = stepped(hx * (1 + 2 * (margin + 1) / size));
    hy = stepped(hy * (1 + 2 * (margin + 1) / size));
    const float tx = 2 * hx / size, ty = 2 * hy / size;
    const float cx = std::floor((smin.x + smax.x) / 2 / tx) * tx, cy = std::floor((smin.y + smax.y) / 2 / ty) * ty;
    f.min = {cx - hx, cy - hy};
    f.max = {cx + hx, cy + hy};
    f.texel = std::max(tx, ty);
    f.zMax = smax.z + f.texel;
    // Depth from the nearest caster that reaches the square to the farthest point seen.
    float zMin = smin.z - f.texel;
    for (const Bounds& b : casters)
        if (f.reaches(b)) zMin = std::min(zMin, inSunAxes(f, b).centre.z - inSunAxes(f, b).half.z);
    f.depthRange = std::max(f.zMax - zMin, 0.01f);
    const Vec3 rows[3] = {f.right / hx, f.up / hy, f.fwd * (2 / f.depthRange)};
    const float offsets[3] = {-cx / hx, -cy / hy, -(zMin + f.zMax) / f.depthRange};
    for (int r = 0; r < 3; ++r) {
        f.sun.at(r, 0) = rows[r].x;
        f.sun.at(r, 1) = rows[r].y;
        f.sun.at(r, 2) = rows[r].z;
        f.sun.at(r, 3) = offsets[r];
    }
    f.empty = false;
    return f;
}

}  // namespace mh
