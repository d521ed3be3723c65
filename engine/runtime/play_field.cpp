#include "engine/runtime/play_field.h"

#include <algorithm>
#include <array>

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/fx/shape.h"
#include "engine/model/model.h"
#include "engine/physics/collider.h"

namespace mh {

namespace {

// The screen box of a world box as `camera` draws it: its corners in front
// of the near plane, and where its edges cross that plane.
bool screenBox(const Camera& camera, const Bounds& b, Vec2 screen, ScreenRect& out) {
    const Vec3 lo = b.min(), hi = b.max();
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vec3 eye = camera.transform().position(), ahead = camera.transform().forward();
    const float near = std::max(camera.near, 1e-3f);
    auto depth = [&](Vec3 p) { return dot(p - eye, ahead); };
    std::vector<Vec3> seen;
    for (int i = 0; i < 8; ++i) {
        if (depth(corners[i]) >= near) seen.push_back(corners[i]);
        for (int axis : {1, 2, 4}) {
            if (i & axis) continue;  // each edge once, from its lower corner
            const Vec3 a = corners[i], c = corners[i | axis];
            const float da = depth(a), dc = depth(c);
            if ((da < near) != (dc < near)) seen.push_back(a + (c - a) * ((near - da) / (dc - da)));
        }
    }
    if (seen.empty()) return false;
    Vec2 mn{screen.x, screen.y}, mx{0, 0};
    for (Vec3 p : seen) {
        const Vec3 s = camera.worldToScreenPoint(p);
        mn = {std::min(mn.x, s.x), std::min(mn.y, s.y)};
        mx = {std::max(mx.x, s.x), std::max(mx.y, s.y)};
    }
    mn = {std::max(mn.x, 0.0f), std::max(mn.y, 0.0f)};
    mx = {std::min(mx.x, screen.x), std::min(mx.y, screen.y)};
    if (mx.x <= mn.x || mx.y <= mn.y) return false;
    out = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    return true;
}

// Whether the object shows itself (or through its children): a collider with
// nothing to see, like a ceiling the flyer cannot pass, is no field to keep clear.
bool drawn(const SceneObject& o) {
    return o.getComponentInChildren<Model>() || o.getComponentInChildren<Shape>();
}

}  // namespace

std::vector<FieldPart> playField(const Scene& scene, Vec2 screen) {
    std::vector<FieldPart> parts;
    const Camera* camera = Camera::main();
    if (!camera) return parts;
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || !drawn(o)) return;
        for (const Collider* c : o.getComponents<Collider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger) continue;
            ScreenRect r;
            if (screenBox(*camera, c->bounds(), screen, r)) parts.push_back({o.path(), r});
        }
    });
    return parts;
}

}  // namespace mh
