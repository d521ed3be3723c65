/*
 * Casts a ray against the physics world and fills a list of hits, nearest first. The broadphase
 * gathers objects whose bounds the ray may cross; these are filtered by body, trigger and layer,
 * and their boxes, spheres and capsules are solved by formula in each shape's own frame. The
 * direction is normalized once at the start, which the formulas rely on and which makes t a world
 * distance. A ray that starts inside a shape does not hit it.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/physics/internal/world.h"

namespace mh {

// ---- ray casts --------------------------------------------------------------
//
// Bullet finds the candidates (its broadphase); the shapes are then hit
// exactly here. Bullet's own iterative ray test drifts by centimetres on big
// shapes (a 1 km ground), which a wheel resting on its spring would feel.

namespace {

// Gathers candidates without testing shapes or shortening the ray, so they arrive in the order of
// the broadphase, not by distance.
struct Candidates final : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct ShapeHit {
    float t = 0;
    btVector3 normal;
};

// Entry of a ray (origin o, unit direction d, shape's own frame) into a
// convex shape; none when it starts inside or misses.
bool hitBox(const btBoxShape& box, const btVector3& o, const btVector3& d, ShapeHit& out) {
    // Each axis gives the span of t in which the ray lies between two opposite faces; the box is
    // hit where all the spans overlap, and the latest entry names the face. With half extents 1,
    // origin (-5, 0.5, 0) and direction (1, 0, 0), x gives 4 to 6 while y and z do not limit, so t
    // is 4 and the normal (-1, 0, 0).
    const btVector3 h = box.getHalfExtentsWithMargin();
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: either outside them for good, or not limited by them.
        // Dividing would give infinities or NaN.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    // A negative entry means the ray starts inside the box or the box lies behind it.
    if (axis < 0 || enter < 0) return false;
    out.t = enter;
    out.normal = btVector3(0, 0, 0);
    out.normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

// Takes the smaller root of t² + 2bt + c = 0, which has this short form only for unit d. With
// radius 1 at the origin, o (0, 0, -5) and d (0, 0, 1): b is -5, c is 24, disc is 1, so t is 4.
bool hitSphere(const btVector3& centre, float r, const btVector3& o, const btVector3& d, ShapeHit& out) {
    const btVector3 m = o - centre;
    const float b = m.dot(d), c = m.dot(m) - r * r;
    if (c <= 0) return false;  // inside
    const float disc = b * b - c;
    // Positive b means the ray points away from the centre; negative disc means it passes by.
    if (b > 0 || disc < 0) return false;
    out.t = -b - std::sqrt(disc);
    out.normal = (o + d * out.t - centre).normalized();
    return true;
}

// Treats the capsule as two end spheres and the side of a cylinder between them, and keeps the
// nearest of up to three hits.
bool hitCapsule(const btCapsuleShape& cap, const btVector3& o, const btVector3& d, ShapeHit& out) {
    const int up = cap.getUpAxis();
    const float r = cap.getRadius(), hh = cap.getHalfHeight();
    btVector3 a(0, 0, 0);
    a[up] = 1;
    // Inside the capsule: no hit, as for the other shapes.
    const float along = std::clamp(o.dot(a), -hh, hh);
    // Without this test, a ray starting in the middle section, outside both end spheres, could
    // report the part of an end sphere buried inside the capsule.
    if ((o - a * along).length2() <= r * r) return false;
    bool any = false;
    ShapeHit best, h;
    for (float end : {-hh, hh})
        if (hitSphere(a * end, r, o, d, h) && (!any || h.t < best.t)) {
            best = h;
            any = true;
        }
    // Removing the part along the axis leaves a circle problem in the plane across it. dp is
    // shorter than unit length unless the ray is perpendicular to the axis, so qa stays in the
    // formula.
    const btVector3 dp = d - a * d.dot(a), op = o - a * o.dot(a);
    const float qa = dp.dot(dp), qb = op.dot(dp), qc = op.dot(op) - r * r;
    const float disc = qb * qb - qa * qc;
    // With qa near zero the ray runs along the axis and can only meet the end spheres.
    if (qa > 1e-12f && disc >= 0) {
        const float t = (-qb - std::sqrt(disc)) / qa;
        const btVector3 p = o + d * t;
        // The formula solves an endless cylinder, so hits beyond the straight section are dropped.
        // t can be negative even though the start is outside the capsule, for instance above one
        // end and within the radius.
        if (t >= 0 && std::fabs(p.dot(a)) <= hh && (!any || t < best.t)) {
            best.t = t;
            best.normal = (p - a * p.dot(a)).normalized();
            any = true;
        }
    }
    if (any) out = best;
    return any;
}

bool hitShape(const btCollisionShape& shape, const btTransform& at, const btVector3& from, const btVector3& dir,
              ShapeHit& out) {
    // Moves the ray into the shape's frame. The direction is only rotated, so t means the same in
    // both frames; this holds as long as the transform carries no scale.
    const btTransform inv = at.inverse();
    const btVector3 o = inv * from;
    const btVector3 d = inv.getBasis() * dir;
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: hit = hitBox(static_cast<const btBoxShape&>(shape), o, d, out); break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = hitSphere(btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius(), o, d, out);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: hit = hitCapsule(static_cast<const btCapsuleShape&>(shape), o, d, out); break;
        // Other shape types never report a hit.
        default: return false;
    }
    if (hit) out.normal = at.getBasis() * out.normal;
    return hit;
}

}  // namespace

bool PhysicsWorld::Impl::raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned mask,
                                 const BodyState* ignore, bool hitTriggers, std::vector<RaycastHit>& hits, bool all) {
    hits.clear();
    const Vec3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (dir == Vec3::zero() || !(maxDistance > 0)) return false;
    // The broadphase needs a finite end point, so an infinite distance is cut to kFarAway.
    const float length = std::isfinite(maxDistance) ? std::min(maxDistance, kFarAway) : kFarAway;
    const btVector3 from = toBt(origin), d = toBt(dir), to = toBt(origin + dir * length);
    Candidates candidates;
    for (int i = 0; i < 3; ++i) {
        // Bullet's box tests read these inverses and signs from the callback, so they must be
        // filled in before rayTest. A zero component gets a huge inverse in place of a division by
        // zero.
        candidates.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    }
    candidates.m_lambda_max = length;
    world.getBroadphase()->rayTest(from, to, candidates);

    auto consider = [&](Collider* c, const btCollisionShape& shape, const btTransform& at) {
        if (!c || !c->isActiveAndEnabled()) return;
        const int layer = c->object().layer();
        // The range test comes first because shifting by a negative count or by 32 and more is
        // undefined.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return;
        ShapeHit sh;
        // The ray may reach an object's bounding box within its length and the actual surface only
        // beyond it.
        if (!hitShape(shape, at, from, d, sh) || sh.t > length) return;
        RaycastHit hit;
        hit.distance = sh.t;
        hit.point = origin + dir * sh.t;
        hit.normal = toVec(sh.normal);
        hit.collider = c;
        hit.object = &c->object();
        hit.rigidBody = c->attachedRigidbody();
        hits.push_back(hit);
    };
    for (const btCollisionObject* o : candidates.found) {
        const Side s = sideOf(o);
        if (s.body && (s.body == ignore || !s.body->owner->detectCollisions)) continue;
        if (s.trigger && !hitTriggers) continue;
        const btCollisionShape* shape = o->getCollisionShape();
        if (s.collider) {
            // An object with its own collider record maps to that single collider.
            consider(s.collider->ref.get(), *shape, o->getWorldTransform());
        } else if (s.body && s.body->compound) {
            // Child i of the compound must belong to the collider that colliderAt gives for i; if
            // the two orders drift apart, hits name the wrong collider.
            const btCompoundShape& cs = *s.body->compound;
            for (int i = 0; i < cs.getNumChildShapes(); ++i)
                consider(colliderAt(s, i), *cs.getChildShape(i), o->getWorldTransform() * cs.getChildTransform(i));
        } else if (s.body && !s.body->solids.empty()) {
            // A body without a compound uses its one solid's shape directly. Bodies with no solids
            // are skipped, which leaves out the empty placeholder.
            consider(colliderAt(s, 0), *shape, o->getWorldTransform());
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // Even a single-hit cast has tested every candidate, because the nearest is known only after
    // sorting.
    if (!all && hits.size() > 1) hits.resize(1);
    return !hits.empty();
}

}  // namespace mh
