#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/picking.h"

namespace mh {

namespace {

// Points closer than this count as touching. Bullet keeps points a little
// apart (up to its breaking threshold); a resting box hovers around zero.
constexpr float kTouching = 0.01f;
// Rays with no length limit still need an end point.
constexpr float kFarAway = 1e5f;

struct Side {
    ColliderState* collider = nullptr;  // set for static colliders and triggers
    BodyState* body = nullptr;
    bool trigger = false;
};

Side sideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
        s.body = static_cast<BodyState*>(o->getUserPointer());
    } else {
        s.collider = static_cast<ColliderState*>(o->getUserPointer());
        s.body = s.collider->bodyState;
        s.trigger = s.collider->trigger;
    }
    return s;
}

// The collider of a contact point or ray hit; `index` is the child of a
// compound body shape (Bullet reports -1 for a plain shape).
Collider* colliderAt(const Side& s, int index) {
    if (s.collider) return s.collider->ref.get();
    if (!s.body || s.body->solids.empty()) return nullptr;
    if (!s.body->compound) return s.body->solids.front().get();
    if (index < 0 || index >= static_cast<int>(s.body->solids.size())) return nullptr;
    return s.body->solids[static_cast<std::size_t>(index)].get();
}

// The pairs Bullet may collide at all (docs/physics.md has the table).
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        Side a = sideOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        Side b = sideOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (a.body && a.body == b.body) return false;
        if ((a.body && !a.body->detect) || (b.body && !b.body->detect)) return false;
        if (!a.body && !b.body) return false;
        if ((a.body && !a.collider && a.body->solids.empty()) || (b.body && !b.collider && b.body->solids.empty()))
            return false;
        if (a.trigger || b.trigger) return true;
        const bool aDynamic = a.body && !a.body->kinematic;
        const bool bDynamic = b.body && !b.body->kinematic;
        if (aDynamic || bDynamic) return true;
        return !a.body || !b.body;  // kinematic against static; never two kinematic bodies
    }
};

bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction;
}

bool samePose(Vec3 p, Quat q, Vec3 p2, Quat q2) {
    return p == p2 && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& d, Vec3 s) {
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = scale(d.size, s) * 0.5f;
            return std::make_unique<btBoxShape>(btVector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(d.radius * std::max(maxAbs(s.x, s.y), std::fabs(s.z)));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float along = axis == 0 ? std::fabs(s.x) : axis == 1 ? std::fabs(s.y) : std::fabs(s.z);
            const float across = axis == 0 ? maxAbs(s.y, s.z) : axis == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
            const float r = d.radius * across;
            const float mid = std::max(0.0f, d.height * along - 2 * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, mid);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, mid);
            return std::make_unique<btCapsuleShape>(r, mid);
        }
        case ColliderShape::Kind::None:
            break;
    }
    return nullptr;
}

Vec3 scaleToRoot(const SceneObject& o) {
    Vec3 s = Vec3::one();
    for (const SceneObject* p = &o; p; p = p->transform().parent()) s = scale(s, p->transform().localScale());
    return s;
}

// The nearest live body on this object or above it.
BodyState* findBody(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->transform().parent())
        for (const auto& c : p->components())
            if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && PhysicsWorld::stateOf(*rb)) return PhysicsWorld::stateOf(*rb);
    return nullptr;
}

// Pose of `from` in the frame of `top` (an ancestor), from local values
// only, so it reads exactly the same every step while nothing moves.
void poseBelow(const SceneObject& from, const SceneObject& top, Vec3& pos, Quat& rot) {
    pos = Vec3::zero();
    rot = Quat::identity();
    for (const SceneObject* o = &from; o && o != &top; o = o->transform().parent()) {
        const Transform& t = o->transform();
        pos = t.localPosition() + t.localRotation() * scale(t.localScale(), pos);
        rot = t.localRotation() * rot;
    }
    pos = scale(scaleToRoot(top), pos);
}

// Drag as the game sets it (velocity loses drag * dt of itself per step) in
// Bullet's terms (velocity times (1 - damping)^dt).
float bulletDamping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<Ref<WheelCollider>> wheels;
    std::vector<Pair> contacts;  // touching after the last step
    std::vector<Pair> triggers;  // overlapping after the last step
    // Scratch space of each step's reports (sorted keys), kept to spare the allocations.
    std::vector<PairKey> oldContactKeys, oldTriggerKeys, nowContactKeys, nowTriggerKeys;
    std::vector<Pair> nextContacts, nextTriggers, lastContacts, lastTriggers;
    std::vector<Ref<Component>> receivers;
    Contact contact;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(toBt(WorldSettings::gravity()));
    }
    ~Impl() {
        for (auto& c : colliders)
            if (c->inWorld) world.removeCollisionObject(c->object.get());
        for (auto& b : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
    }

    void putInWorld(ColliderState& cs) {
        if (cs.inWorld || !cs.object) return;
        world.addCollisionObject(cs.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        cs.inWorld = true;
    }
    // Bodies asleep against something that goes (the bottom box of a stack)
    // would hang in the air: wake them first.
    void wakeTouching(const btCollisionObject* gone) {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* other = m->getBody0() == gone ? m->getBody1() : m->getBody1() == gone ? m->getBody0() : nullptr;
            if (other && other->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
                BodyState* bs = static_cast<BodyState*>(other->getUserPointer());
                if (!bs->kinematic) bs->body->activate(true);
            }
        }
    }
    void takeOut(ColliderState& cs) {
        if (!cs.inWorld) return;
        wakeTouching(cs.object.get());
        world.removeCollisionObject(cs.object.get());
        cs.inWorld = false;
    }
    void putInWorld(BodyState& bs) {
        if (bs.inWorld) return;
        world.addRigidBody(bs.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bs.inWorld = true;
    }
    void takeOut(BodyState& bs) {
        if (!bs.inWorld) return;
        wakeTouching(bs.body.get());
        world.removeRigidBody(bs.body.get());
        bs.inWorld = false;
    }

    // Before a collider's shape goes away, its body lets go of it.
    void releaseFromBody(ColliderState& cs) {
        BodyState* bs = cs.bodyState;
        if (!bs) return;
        if (cs.child >= 0) {
            takeOut(*bs);
            bs->body->setCollisionShape(&bs->empty);
            bs->compound.reset();
            bs->solids.clear();
            bs->shapeDirty = true;
        }
        std::erase(bs->triggers, &cs);
        cs.child = -1;
    }

    void forgetPairsOf(const Collider& c) {
        auto involves = [&](const Pair& p) { return p.a.get() == &c || p.b.get() == &c; };
        std::erase_if(contacts, involves);
        std::erase_if(triggers, involves);
    }

    void syncCollider(ColliderState& cs) {
        Collider& c = *cs.owner;
        BodyState* bs = findBody(c.object());
        ColliderShape desc = c.shape();
        Vec3 s = scaleToRoot(c.object());
        Vec3 pos;
        Quat rot;
        if (bs) {
            poseBelow(c.object(), bs->owner->object(), pos, rot);
        } else {
            pos = c.transform().position();
            rot = c.transform().rotation();
        }
        const bool sameSetup = cs.valid && bs == cs.bodyState && sameShape(desc, cs.desc) && s == cs.scale &&
                               c.isTrigger == cs.trigger;
        if (sameSetup && samePose(pos, rot, cs.relPos, cs.relRot)) return;
        if (sameSetup && !bs && cs.object) {
            // A static collider that moved: just follow, and let go of what slept on it.
            wakeTouching(cs.object.get());
            cs.relPos = pos;
            cs.relRot = rot;
            cs.object->setWorldTransform(toBt(pos, rot) * btTransform(btQuaternion::getIdentity(), toBt(scale(desc.center, s))));
            return;
        }
        releaseFromBody(cs);
        takeOut(cs);
        cs.object.reset();
        cs.shape = makeShape(desc, s);
        cs.desc = desc;
        cs.scale = s;
        cs.relPos = pos;
        cs.relRot = rot;
        cs.trigger = c.isTrigger;
        cs.bodyState = bs;
        cs.body = bs ? bs->owner : nullptr;
        cs.valid = true;
        const btTransform shapeOffset(btQuaternion::getIdentity(), toBt(scale(desc.center, s)));
        if (!cs.shape) return;  // a wheel: its ray is its shape
        if (bs) {
            const Vec3 com = scale(scaleToRoot(bs->owner->object()), bs->owner->centerOfMass);
            cs.localInBody = btTransform(btQuaternion::getIdentity(), toBt(-com)) * toBt(pos, rot) * shapeOffset;
            bs->shapeDirty = true;
            if (!cs.trigger) return;  // a child of the body's shape
        }
        cs.object = std::make_unique<btCollisionObject>();
        cs.object->setCollisionShape(cs.shape.get());
        cs.object->setUserIndex(static_cast<int>(ObjectKind::Collider));
        cs.object->setUserPointer(&cs);
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (cs.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (bs) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        cs.object->setCollisionFlags(flags);
        // Triggers stay awake so they keep testing bodies that sleep inside them.
        if (cs.trigger)
            cs.object->forceActivationState(DISABLE_DEACTIVATION);
        else
            cs.object->forceActivationState(ISLAND_SLEEPING);
        if (bs) {
            bs->triggers.push_back(&cs);
            cs.object->setWorldTransform(bs->body->getWorldTransform() * cs.localInBody);
        } else {
            cs.object->setWorldTransform(toBt(pos, rot) * shapeOffset);
        }
        putInWorld(cs);
    }

    void rebuildShape(BodyState& bs) {
        takeOut(bs);
        bs.body->setCollisionShape(&bs.empty);
        bs.compound.reset();
        bs.solids.clear();
        std::vector<ColliderState*> children;
        for (auto& c : colliders)
            if (c->bodyState == &bs && c->shape && !c->trigger) children.push_back(c.get());
        if (children.size() == 1 && children.front()->localInBody == btTransform::getIdentity()) {
            children.front()->child = 0;
            bs.body->setCollisionShape(children.front()->shape.get());
        } else if (!children.empty()) {
            bs.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
            for (std::size_t i = 0; i < children.size(); ++i) {
                children[i]->child = static_cast<int>(i);
                bs.compound->addChildShape(children[i]->localInBody, children[i]->shape.get());
            }
            bs.body->setCollisionShape(bs.compound.get());
        }
        for (ColliderState* c : children) bs.solids.emplace_back(c->owner);
        bs.shapeDirty = false;
        bs.mass = -1;  // the inertia follows the shape
        bs.readd = true;
    }

    void setUpMass(BodyState& bs) {
        RigidBody& rb = *bs.owner;
        btRigidBody& body = *bs.body;
        if (rb.isKinematic && !bs.kinematic) bs.madeKinematic = true;
        bs.kinematic = rb.isKinematic;
        bs.mass = rb.mass;
        if (bs.kinematic) {
            // Bullet marks a body of mass 0 static; ours is kinematic, not static.
            body.setMassProps(0, btVector3(0, 0, 0));
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            const float m = std::max(rb.mass, 1e-4f);
            btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);  // a body with no solid shape spins like a small ball
            if (!bs.solids.empty()) body.getCollisionShape()->calculateLocalInertia(m, inertia);
            body.setMassProps(m, inertia);
            if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        body.updateInertiaTensor();
        bs.readd = true;
        bs.readdGravity = true;
    }

    void syncBody(BodyState& bs, float step) {
        RigidBody& rb = *bs.owner;
        btRigidBody& body = *bs.body;
        if (bs.shapeDirty) rebuildShape(bs);
        if (rb.detectCollisions != bs.detect) {
            bs.detect = rb.detectCollisions;
            bs.readd = true;
        }
        if (rb.isKinematic != bs.kinematic || rb.mass != bs.mass) setUpMass(bs);
        const Vec3 com = bs.com;
        Transform& t = rb.transform();
        if (bs.hasMovePos) t.setPosition(bs.movePos);
        if (bs.hasMoveRot) t.setRotation(bs.moveRot);
        bs.hasMovePos = bs.hasMoveRot = false;
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (!samePose(p, q, bs.lastPos, bs.lastRot) || bs.moved) {
            const btTransform to = toBt(p, q) * btTransform(btQuaternion::getIdentity(), toBt(com));
            body.setWorldTransform(to);
            if (!bs.kinematic) {
                body.setInterpolationWorldTransform(to);
                body.activate(true);
            }
            bs.lastPos = p;
            bs.lastRot = q;
            bs.moved = true;
        }
        if (bs.readd) {
            takeOut(bs);
            putInWorld(bs);
            for (ColliderState* c : bs.triggers) {
                takeOut(*c);
                putInWorld(*c);
            }
            bs.readd = false;
        }
        if (rb.drag != bs.drag || rb.angularDrag != bs.angularDrag || step != bs.dampingStep) {
            bs.drag = rb.drag;
            bs.angularDrag = rb.angularDrag;
            bs.dampingStep = step;
            body.setDamping(bulletDamping(rb.drag, step), bulletDamping(rb.angularDrag, step));
        }
        const Vec3 g = rb.useGravity && !bs.kinematic ? WorldSettings::gravity() : Vec3{};
        if (!(g == bs.gravity) || bs.readdGravity) {
            bs.gravity = g;
            bs.readdGravity = false;
            body.setGravity(toBt(g));
        }
    }

    // Brings Bullet up to date with the scene: shapes, owners, poses and flags.
    // `moved` gathers every outside move since the last step.
    void sync(float step) {
        for (auto& c : colliders) syncCollider(*c);
        // The shapes hang from the centre of mass: a new one rebuilds them.
        for (auto& b : bodies) {
            const Vec3 com = scale(scaleToRoot(b->owner->object()), b->owner->centerOfMass);
            if (!(com == b->com)) {
                b->com = com;
                b->moved = true;
                for (auto& c : colliders)
                    if (c->bodyState == b.get()) {
                        c->valid = false;
                        syncCollider(*c);
                    }
            }
        }
        for (auto& b : bodies) syncBody(*b, step);
        for (auto& b : bodies)
            for (ColliderState* c : b->triggers)
                c->object->setWorldTransform(b->body->getWorldTransform() * c->localInBody);
    }

    // After Bullet moved the dynamic bodies, their objects follow.
    void writeBack() {
        for (auto& b : bodies) {
            if (b->kinematic || !b->body->isActive()) continue;
            const btTransform t = b->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), toBt(-b->com));
            Transform& tr = b->owner->transform();
            tr.setPosition(toVec(t.getOrigin()));
            tr.setRotation(toQuat(t.getRotation()));
            b->lastPos = tr.position();
            b->lastRot = tr.rotation();
        }
        for (auto& b : bodies)
            for (ColliderState* c : b->triggers)
                c->object->setWorldTransform(b->body->getWorldTransform() * c->localInBody);
    }

    void driveWheels(float dt);
    static void pushOnGround(WheelCollider& w, BodyState& bs, const RaycastHit& hit, float share, float dt);
    void collectPairs(std::vector<Pair>& nowContacts, std::vector<Pair>& nowTriggers);
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned mask, const BodyState* ignore,
                 bool hitTriggers, std::vector<RaycastHit>& hits, bool all);
};

// ---- ray casts --------------------------------------------------------------
//
// Bullet finds the candidates (its broadphase); the shapes are then hit
// exactly here. Bullet's own iterative ray test drifts by centimetres on big
// shapes (a 1 km ground), which a wheel resting on its spring would feel.

namespace {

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
    const btVector3 h = box.getHalfExtentsWithMargin();
    float enter = -std::numeric_limits<float>::infinity(), leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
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
    if (axis < 0 || enter < 0) return false;
    out.t = enter;
    out.normal = btVector3(0, 0, 0);
    out.normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool hitSphere(const btVector3& centre, float r, const btVector3& o, const btVector3& d, ShapeHit& out) {
    const btVector3 m = o - centre;
    const float b = m.dot(d), c = m.dot(m) - r * r;
    if (c <= 0) return false;  // inside
    const float disc = b * b - c;
    if (b > 0 || disc < 0) return false;
    out.t = -b - std::sqrt(disc);
    out.normal = (o + d * out.t - centre).normalized();
    return true;
}

bool hitCapsule(const btCapsuleShape& cap, const btVector3& o, const btVector3& d, ShapeHit& out) {
    const int up = cap.getUpAxis();
    const float r = cap.getRadius(), hh = cap.getHalfHeight();
    btVector3 a(0, 0, 0);
    a[up] = 1;
    // Inside the capsule: no hit, as for the other shapes.
    const float along = std::clamp(o.dot(a), -hh, hh);
    if ((o - a * along).length2() <= r * r) return false;
    bool any = false;
    ShapeHit best, h;
    for (float end : {-hh, hh})
        if (hitSphere(a * end, r, o, d, h) && (!any || h.t < best.t)) {
            best = h;
            any = true;
        }
    const btVector3 dp = d - a * d.dot(a), op = o - a * o.dot(a);
    const float qa = dp.dot(dp), qb = op.dot(dp), qc = op.dot(op) - r * r;
    const float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc >= 0) {
        const float t = (-qb - std::sqrt(disc)) / qa;
        const btVector3 p = o + d * t;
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
    if (dir == Vec3::zero() || !(maxDistance > 0)) return false;
    const float length = std::isfinite(maxDistance) ? std::min(maxDistance, kFarAway) : kFarAway;
    const btVector3 from = toBt(origin), d = toBt(dir), to = toBt(origin + dir * length);
    Candidates candidates;
    for (int i = 0; i < 3; ++i) {
        candidates.m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    }
    candidates.m_lambda_max = length;
    world.getBroadphase()->rayTest(from, to, candidates);

    auto consider = [&](Collider* c, const btCollisionShape& shape, const btTransform& at) {
        if (!c || !c->isActiveAndEnabled()) return;
        const int layer = c->object().layer();
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return;
        ShapeHit sh;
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
            consider(s.collider->ref.get(), *shape, o->getWorldTransform());
        } else if (s.body && s.body->compound) {
            const btCompoundShape& cs = *s.body->compound;
            for (int i = 0; i < cs.getNumChildShapes(); ++i)
                consider(colliderAt(s, i), *cs.getChildShape(i), o->getWorldTransform() * cs.getChildTransform(i));
        } else if (s.body && !s.body->solids.empty()) {
            consider(colliderAt(s, 0), *shape, o->getWorldTransform());
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    if (!all && hits.size() > 1) hits.resize(1);
    return !hits.empty();
}

// ---- wheels -----------------------------------------------------------------

namespace {

// The mass a wheel moves along `dir` at `at` (world): its share of the body,
// never more than that point alone would take. Wheels pushing together move
// the body as a whole, so the share is of the body's mass, not of the
// point's, which a turn about the centre would make lighter.
float shareMass(btRigidBody& body, const btVector3& at, const Vec3& dir, float share) {
    return std::min(1.0f / body.computeImpulseDenominator(at, toBt(dir)), 1.0f / body.getInvMass() / share);
}

float gripSlip(float asked, float grip) {
    if (std::fabs(asked) <= grip) return 0.0f;
    return std::copysign((std::fabs(asked) - grip) / std::max(std::fabs(asked), 1e-6f), asked);
}

// Less than a kilometre an hour: a wheel this slow with its brake on sticks.
constexpr float kStickSpeed = 0.25f;
// A wheel pressed past its travel eases its body back out at this rate
// (metres per second per metre of overshoot): firmly, never as a launch.
constexpr float kBumpStopRate = 5;

}  // namespace

void PhysicsWorld::Impl::pushOnGround(WheelCollider& w, BodyState& bs, const RaycastHit& hit, float share, float dt) {
    btRigidBody& body = *bs.body;
    const Transform& t = w.transform();
    const Vec3 up = t.up();
    const Vec3 n = hit.normal;
    const btVector3 ground = toBt(hit.point) - body.getCenterOfMassPosition();
    const Vec3 v = toVec(body.getVelocityInLocalPoint(ground));
    const Vec3 g = bs.gravity;

    // The spring on the compression the travel allows; the damper on how fast
    // the wheel is pressed in right now, never harder than it takes to stop
    // that in one step, so a hard landing is soaked up and not handed back.
    // Past the travel the bump stop holds the body: it takes the rest of the
    // approach and gravity's pull in this step and eases the overshoot out.
    const float reach = w.suspensionDistance + w.radius - hit.distance;
    const float compression = std::clamp(reach, 0.0f, w.suspensionDistance);
    w.compression_ = compression;
    const float approach = -dot(v, up);
    const float upMass = shareMass(body, toBt(hit.point), up, share);
    const float stopApproach = upMass * std::fabs(approach) / dt;
    float load = std::max(0.0f, w.spring * compression + std::clamp(w.damper * approach, -stopApproach, stopApproach));
    // The stop closes in before the wheel reaches it: by the end of this step
    // the wheel is pressed in no further than the travel (a fast landing
    // crosses most of it in one step).
    const float room = w.suspensionDistance - reach;
    const float allowed = std::max(room / dt, std::min(room, 0.0f) * kBumpStopRate);
    const float fallIn = approach - dot(g, up) * dt;
    if (fallIn > allowed) load = std::max(load, upMass * (fallIn - allowed) / dt);

    Vec3 forward = (t.rotation() * Quat::angleAxis(w.steerAngle, Vec3::up())) * Vec3::forward();
    forward = projectOnPlane(forward, n).normalized();
    const Vec3 sideways = cross(n, forward);
    // The tyre pushes level with the centre of mass, so its grip does not rock
    // the body about (a real car's roll and pitch come from its springs, which
    // push at the ground).
    const Vec3 com = toVec(body.getCenterOfMassPosition());
    const btVector3 at = toBt(hit.point + up * dot(com - hit.point, up));
    const btVector3 rel = at - body.getCenterOfMassPosition();
    const float forwardMass = shareMass(body, at, forward, share);
    const float sidewaysMass = shareMass(body, at, sideways, share);
    // Gravity along and across the ground, which the tyre must also hold
    // against for the wheel to stay put.
    const float vf = dot(v, forward);
    const float vs = dot(v, sideways);
    const float pullF = dot(g, forward) * dt;
    const float pullS = dot(g, sideways) * dt;

    float askedForward = w.motorTorque / w.radius;
    const float resist = w.brakeTorque / w.radius + w.rollingResistance * load +
                         (w.motorTorque == 0 ? w.engineDrag / w.radius : 0.0f);
    if (w.brakeTorque > 0 && std::fabs(vf) < kStickSpeed) {
        // A braked wheel at rest sticks by static friction, slope and all.
        askedForward -= std::clamp((vf + pullF) * forwardMass / dt, -resist, resist);
    } else {
        askedForward -= std::copysign(std::min(resist, std::fabs(vf) * forwardMass / dt), vf);
    }
    const float askedSideways = -(vs + pullS) * sidewaysMass / dt;
    const float gripForward = w.forwardFriction * load;
    const float gripSideways = w.sidewaysFriction * load;
    const float givenForward = std::clamp(askedForward, -gripForward, gripForward);
    const float givenSideways = std::clamp(askedSideways, -gripSideways, gripSideways);
    body.activate(true);
    body.applyForce(toBt(up * load), ground);
    body.applyForce(toBt(forward * givenForward + sideways * givenSideways), rel);

    w.angularVelocity_ = vf / w.radius;
    w.hit_.point = hit.point;
    w.hit_.normal = n;
    w.hit_.forwardDir = forward;
    w.hit_.sidewaysDir = sideways;
    w.hit_.force = load;
    w.hit_.forwardSlip = gripSlip(askedForward, gripForward);
    w.hit_.sidewaysSlip = -gripSlip(askedSideways, gripSideways);
    w.hit_.collider = hit.collider;
}

void PhysicsWorld::Impl::driveWheels(float dt) {
    std::erase_if(wheels, [](const Ref<WheelCollider>& w) { return !w; });
    struct Probe {
        WheelCollider* wheel;
        BodyState* body;
        RaycastHit hit;
        bool grounded;
    };
    std::vector<Probe> found;
    found.reserve(wheels.size());
    std::unordered_map<const BodyState*, int> groundedPerBody;
    for (auto& ref : wheels) {
        WheelCollider& w = *ref;
        ColliderState* cs = PhysicsWorld::stateOf(w);
        BodyState* bs = cs ? cs->bodyState : nullptr;
        Probe c{&w, bs, {}, false};
        if (bs && !bs->kinematic && w.isActiveAndEnabled()) {
            const Vec3 up = w.transform().up();
            std::vector<RaycastHit> hits;
            c.grounded = raycast(w.transform().transformPoint(w.center), -up, w.suspensionDistance + w.radius, kAllLayers,
                                 bs, false, hits, false);
            if (c.grounded) {
                c.hit = hits.front();
                ++groundedPerBody[bs];
            }
        }
        found.push_back(c);
    }
    for (Probe& c : found) {
        WheelCollider& w = *c.wheel;
        w.grounded_ = c.grounded;
        w.hit_ = WheelHit{};
        if (!c.grounded) {
            const float inertia = std::max(0.5f * w.mass * w.radius * w.radius, 1e-3f);
            w.angularVelocity_ += w.motorTorque / inertia * dt;
            const float brake = w.brakeTorque / inertia * dt;
            w.angularVelocity_ = std::fabs(w.angularVelocity_) <= brake ? 0 : w.angularVelocity_ - std::copysign(brake, w.angularVelocity_);
        } else {
            pushOnGround(w, *c.body, c.hit, static_cast<float>(groundedPerBody[c.body]), dt);
        }
        w.spinRadians_ = std::fmod(w.spinRadians_ + w.angularVelocity_ * dt, 2 * kPi);
        w.rpm_ = w.angularVelocity_ * 60.0f / (2 * kPi);
    }
}

// ---- contacts and triggers --------------------------------------------------

namespace {

struct Facts {
    bool live = false;
    RigidBody* body = nullptr;
    bool kinematic = false;
    bool detect = true;
};

Facts factsOf(Collider* c) {
    Facts f;
    if (!c || !c->isActiveAndEnabled()) return f;
    f.live = true;
    f.body = c->attachedRigidbody();
    if (f.body) {
        f.kinematic = f.body->isKinematic;
        f.detect = f.body->detectCollisions;
    }
    return f;
}

bool keyLess(const PairKey& x, const PairKey& y) {
    if (x.a.index != y.a.index) return x.a.index < y.a.index;
    if (x.a.generation != y.a.generation) return x.a.generation < y.a.generation;
    if (x.b.index != y.b.index) return x.b.index < y.b.index;
    return x.b.generation < y.b.generation;
}

void sortedKeys(const std::vector<Pair>& pairs, std::vector<PairKey>& out) {
    out.clear();
    for (const Pair& p : pairs) out.push_back(p.key);
    std::sort(out.begin(), out.end(), keyLess);
}

bool hasKey(const std::vector<PairKey>& sorted, const PairKey& key) {
    return std::binary_search(sorted.begin(), sorted.end(), key, keyLess);
}

PairKey keyOf(const Collider& a, const Collider& b) {
    HandleId x = a.handle(), y = b.handle();
    if (y.index < x.index || (y.index == x.index && y.generation < x.generation)) std::swap(x, y);
    return {x, y};
}

}  // namespace

void PhysicsWorld::Impl::collectPairs(std::vector<Pair>& nowContacts, std::vector<Pair>& nowTriggers) {
    sortedKeys(contacts, oldContactKeys);
    sortedKeys(triggers, oldTriggerKeys);
    // A pair of colliders comes from one manifold only: look for it among
    // the pairs of the manifold at hand.
    std::size_t firstContact = 0, firstTrigger = 0;

    // The pair two colliders make this step, or null when it does not report.
    auto pairOf = [&](Collider* a, Collider* b, const btVector3& at) -> Pair* {
        if (!a || !b || a == b) return nullptr;
        const Facts fa = factsOf(a), fb = factsOf(b);
        if (!fa.live || !fb.live || !fa.detect || !fb.detect) return nullptr;
        if (fa.body == fb.body) return nullptr;  // one body, or two static colliders
        const bool trigger = a->isTrigger || b->isTrigger;
        const PairKey key = keyOf(*a, *b);
        auto& list = trigger ? nowTriggers : nowContacts;
        for (std::size_t k = trigger ? firstTrigger : firstContact; k < list.size(); ++k)
            if (list[k].key == key) return &list[k];
        if (!trigger) {
            const bool aDynamic = fa.body && !fa.kinematic;
            const bool bDynamic = fb.body && !fb.kinematic;
            if (!aDynamic && !bDynamic) {
                if (fa.body && fb.body) return nullptr;  // two kinematic bodies
                // A kinematic body begins touching static colliders only while
                // it is moved; one made kinematic where it stands lets go.
                const BodyState* k = stateOf(fa.body ? *fa.body : *fb.body);
                const bool carriesOn = hasKey(oldContactKeys, key) && !(k && k->madeKinematic);
                if (!carriesOn && !(k && k->moved)) return nullptr;
            }
        }
        Pair p;
        p.key = key;
        p.a = a;
        p.b = b;
        auto velocity = [&](RigidBody* rb) {
            const BodyState* st = rb ? stateOf(*rb) : nullptr;
            return st ? toVec(st->body->getVelocityInLocalPoint(at - st->body->getCenterOfMassPosition())) : Vec3{};
        };
        p.relativeVelocity = velocity(fa.body) - velocity(fb.body);
        list.push_back(p);
        return &list.back();
    };
    auto addPoint = [](Pair& p, Collider* a, const btManifoldPoint& pt) {
        if (p.count == static_cast<int>(p.points.size())) return;
        ContactPoint& cp = p.points[static_cast<std::size_t>(p.count++)];
        cp.point = toVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.normal = toVec(p.a.get() != a ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        cp.separation = pt.getDistance();
    };

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const Side s0 = sideOf(m->getBody0());
        const Side s1 = sideOf(m->getBody1());
        firstContact = nowContacts.size();
        firstTrigger = nowTriggers.size();
        const bool plain = !(s0.body && !s0.collider && s0.body->compound) && !(s1.body && !s1.collider && s1.body->compound);
        Pair* shared = nullptr;
        Collider *a = nullptr, *b = nullptr;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouching) continue;
            if (!plain || !a) {
                // Compound shapes: each point names the child it touches.
                a = colliderAt(s0, pt.m_index0);
                b = colliderAt(s1, pt.m_index1);
                shared = pairOf(a, b, pt.getPositionWorldOnB());
                if (plain && !shared) break;  // the whole manifold is one pair that does not report
            }
            if (shared) addPoint(*shared, a, pt);
        }
    }
}

// ---- the system -------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), picking_(std::make_unique<PointerPicking>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<PhysicsWorld>() : nullptr;
}

BodyState* PhysicsWorld::stateOf(const RigidBody& body) { return body.state_; }
ColliderState* PhysicsWorld::stateOf(const Collider& collider) { return collider.state_; }

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::afterInput() { picking_->afterInput(); }

void PhysicsWorld::physicsStep(float step) {
    impl_->world.setGravity(toBt(WorldSettings::gravity()));
    impl_->sync(step);
    if (!impl_->wheels.empty()) {
        impl_->world.updateAabbs();  // the wheels' rays see this step's poses
        impl_->driveWheels(step);
    }
    impl_->world.stepSimulation(step, 0, step);
    impl_->writeBack();
    dispatchEvents();
    for (auto& b : impl_->bodies) b->moved = b->madeKinematic = false;
}

void PhysicsWorld::sceneUnloading(Scene&) {
    impl_->contacts.clear();
    impl_->triggers.clear();
}

// The old scene's bodies are gone and the new ones join at the first step:
// the broadphase starts from scratch, so pair order (and with it every
// position) does not depend on the scenes played before.
void PhysicsWorld::sceneLoaded(Scene&) {
    impl_->broadphase.resetPool(&impl_->dispatcher);
    impl_->solver.reset();
}

void PhysicsWorld::syncForQuery() {
    impl_->sync(Time::fixedDeltaTime());
    impl_->world.updateAabbs();
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                           std::vector<RaycastHit>& hits, bool all) {
    syncForQuery();
    return impl_->raycast(origin, direction, maxDistance, layerMask, nullptr, Physics::queriesHitTriggers(), hits, all);
}

void PhysicsWorld::add(RigidBody& rb) {
    auto bs = std::make_unique<BodyState>();
    bs->owner = &rb;
    bs->ref = &rb;
    bs->com = scale(scaleToRoot(rb.object()), rb.centerOfMass);
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-4f), nullptr, &bs->empty);
    bs->body = std::make_unique<btRigidBody>(info);
    bs->body->setUserIndex(static_cast<int>(ObjectKind::Body));
    bs->body->setUserPointer(bs.get());
    bs->body->setFlags(bs->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bs->lastPos = rb.transform().position();
    bs->lastRot = rb.transform().rotation();
    const btTransform at = toBt(bs->lastPos, bs->lastRot) * btTransform(btQuaternion::getIdentity(), toBt(bs->com));
    bs->body->setWorldTransform(at);
    bs->body->setInterpolationWorldTransform(at);
    rb.state_ = bs.get();
    impl_->setUpMass(*bs);
    bs->body->setLinearVelocity(toBt(rb.velocity_));
    bs->body->setAngularVelocity(toBt(rb.angularVelocity_));
    // Colliders above a new body may now belong to it.
    for (auto& c : impl_->colliders) c->valid = false;
    impl_->bodies.push_back(std::move(bs));
}

void PhysicsWorld::remove(RigidBody& rb) {
    BodyState* bs = rb.state_;
    if (!bs) return;
    rb.velocity_ = toVec(bs->body->getLinearVelocity());
    rb.angularVelocity_ = toVec(bs->body->getAngularVelocity());
    for (auto& c : impl_->colliders)
        if (c->bodyState == bs) {
            impl_->takeOut(*c);
            c->object.reset();
            c->bodyState = nullptr;
            c->body = nullptr;
            c->child = -1;
            c->valid = false;
        }
    impl_->takeOut(*bs);
    rb.state_ = nullptr;
    std::erase_if(impl_->bodies, [&](const auto& b) { return b.get() == bs; });
}

void PhysicsWorld::add(Collider& c) {
    auto cs = std::make_unique<ColliderState>();
    cs->owner = &c;
    cs->ref = &c;
    c.state_ = cs.get();
    if (auto* w = dynamic_cast<WheelCollider*>(&c)) impl_->wheels.emplace_back(w);
    impl_->colliders.push_back(std::move(cs));
}

void PhysicsWorld::remove(Collider& c) {
    ColliderState* cs = c.state_;
    if (!cs) return;
    impl_->releaseFromBody(*cs);
    impl_->takeOut(*cs);
    impl_->forgetPairsOf(c);
    std::erase_if(impl_->wheels, [&](const Ref<WheelCollider>& w) { return w.get() == &c; });
    c.state_ = nullptr;
    std::erase_if(impl_->colliders, [&](const auto& p) { return p.get() == cs; });
}

void PhysicsWorld::dispatchEvents() {
    Impl& w = *impl_;
    // Callbacks may remove colliders, which edits w.contacts: report from copies.
    std::vector<Pair>& nowContacts = w.nextContacts;
    std::vector<Pair>& nowTriggers = w.nextTriggers;
    nowContacts.clear();
    nowTriggers.clear();
    w.collectPairs(nowContacts, nowTriggers);
    std::vector<Pair>& oldContacts = w.lastContacts;
    std::vector<Pair>& oldTriggers = w.lastTriggers;
    oldContacts.swap(w.contacts);
    oldTriggers.swap(w.triggers);
    w.contacts = nowContacts;
    w.triggers = nowTriggers;

    enum class Kind { Begin, Stay, End, Enter, Exit };
    // Each side hears it in turn; a callback may destroy either side (the
    // engine defers that) or switch a body off, so check before each call.
    std::vector<Ref<Component>>& receivers = w.receivers;
    Contact& contact = w.contact;
    auto tell = [&](const Pair& p, Kind kind) {
        for (int side = 0; side < 2; ++side) {
            if (!p.a || !p.b) return;
            Collider& self = side == 0 ? *p.a : *p.b;
            Collider& other = side == 0 ? *p.b : *p.a;
            // Those of the collider's object and, when its body sits on
            // another object, those of the body's object too.
            receivers.clear();
            for (const auto& comp : self.object().components()) receivers.emplace_back(comp.get());
            if (RigidBody* rb = self.attachedRigidbody(); rb && &rb->object() != &self.object())
                for (const auto& comp : rb->object().components()) receivers.emplace_back(comp.get());
            const bool trigger = kind == Kind::Enter || kind == Kind::Exit;
            if (!trigger) {
                contact.thisCollider = &self;
                contact.collider = &other;
                contact.object = &other.object();
                contact.rigidBody = other.attachedRigidbody();
                contact.points.assign(p.points.begin(), p.points.begin() + p.count);
                if (side == 1)
                    for (ContactPoint& cp : contact.points) cp.normal = -cp.normal;
                contact.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
            }
            for (const Ref<Component>& r : receivers) {
                Component* comp = r.get();
                if (!comp || !comp->isActiveAndEnabled() || !p.a || !p.b) continue;
                switch (kind) {
                    case Kind::Begin: comp->onContactBegin(contact); break;
                    case Kind::Stay: comp->onContactStay(contact); break;
                    case Kind::End: comp->onContactEnd(contact); break;
                    case Kind::Enter: comp->onTriggerEnter(other); break;
                    case Kind::Exit: comp->onTriggerExit(other); break;
                }
            }
        }
    };
    sortedKeys(nowContacts, w.nowContactKeys);
    sortedKeys(nowTriggers, w.nowTriggerKeys);
    for (const Pair& p : nowTriggers)
        if (!hasKey(w.oldTriggerKeys, p.key)) tell(p, Kind::Enter);
    for (const Pair& p : oldTriggers)
        if (!hasKey(w.nowTriggerKeys, p.key)) tell(p, Kind::Exit);
    for (const Pair& p : nowContacts) tell(p, hasKey(w.oldContactKeys, p.key) ? Kind::Stay : Kind::Begin);
    for (Pair& p : oldContacts)
        if (!hasKey(w.nowContactKeys, p.key)) {
            p.count = 0;
            tell(p, Kind::End);
        }
}

// ---- the game's calls -------------------------------------------------------

bool& Physics::queriesHitTriggers() {
    static bool hit = true;
    return hit;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, unsigned layerMask) {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w) return false;
    std::vector<RaycastHit> hits;
    if (!w->raycast(origin, direction, maxDistance, layerMask, hits, false)) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = PhysicsWorld::current()) w->raycast(origin, direction, maxDistance, layerMask, hits, true);
    return hits;
}

}  // namespace mh
