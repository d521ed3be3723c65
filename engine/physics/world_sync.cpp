// Keeps the Bullet world in step with the scene's bodies and colliders.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/physics/internal/world.h"

namespace mh {

namespace {

bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
           a.height == b.height && a.direction == b.direction;
}

// The rotation is compared part by part with no tolerance, so q and -q count as different although
// they turn the same way. That costs at most a needless update.
bool samePose(Vec3 p, Quat q, Vec3 p2, Quat q2) {
    return p == p2 && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}

float maxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

// The scale goes into the dimensions themselves, and absolute values keep a mirrored object's
// sizes positive. Null means the collider has no Bullet shape.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& d, Vec3 s) {
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            Vec3 half = scale(d.size, s) * 0.5f;
            return std::make_unique<btBoxShape>(btVector3(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)));
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot stretch, so the largest of the three scales wins: radius 0.5 under
            // scale (1, 2, -3) becomes 1.5.
            return std::make_unique<btSphereShape>(d.radius * std::max(maxAbs(s.x, s.y), std::fabs(s.z)));
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float along = axis == 0 ? std::fabs(s.x) : axis == 1 ? std::fabs(s.y) : std::fabs(s.z);
            const float across = axis == 0 ? maxAbs(s.y, s.z) : axis == 1 ? maxAbs(s.x, s.z) : maxAbs(s.x, s.y);
            const float r = d.radius * across;
            // Bullet wants the distance between the centres of the two caps, not the full height:
            // height 2 with radius 0.5 at scale 1 gives 1. A capsule lower than its own width gets
            // 0 and acts as a sphere.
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


// The nearest live body on this object or above it.
BodyState* findBody(const SceneObject& o) {
    // A body that has no physics state is passed over, and the search goes on to the next
    // component or parent.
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
    // Each round carries the position from an object's frame into its parent's: scaled, turned,
    // then shifted. It stops short of `top`, whose position and rotation stay out; its scale comes
    // in afterwards, so a child at (1, 0, 0) under a body scaled by 2 ends at (2, 0, 0). When both
    // are the same object the loop does not run and the pose is the identity.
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
    // Drag 1 at a step of 0.02 should leave 1 / 1.02 = 0.9804 of the velocity. Raised to the power
    // 50 that is about 0.3715, so the damping is about 0.6285, and Bullet's own power of 0.02
    // brings back 0.9804. The divided form keeps the factor above zero however strong the drag, so
    // drag cannot turn a velocity around.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Whether moving `world` back by a centre of mass at the origin would give
// `world` bit for bit. The product adds zeros to each element, which leaves
// a normal value as it is but can flip the sign of a zero: only then (or for
// tiny or non-finite values) is it worked out in full.
bool shiftLeavesAsIs(const btTransform& world, Vec3 com) {
    if (com.x != 0 || com.y != 0 || com.z != 0) return false;
    const btMatrix3x3& m = world.getBasis();
    // An unrotated body has zeros in its matrix, so it fails this test and goes through the full
    // product.
    for (int i = 0; i < 3; ++i)
        if (!std::isnormal(m[i].x()) || !std::isnormal(m[i].y()) || !std::isnormal(m[i].z()) ||
            !std::isnormal(world.getOrigin()[i]))
            return false;
    return true;
}

}  // namespace

// Scales are multiplied axis by axis and the rotations between the objects are left out, so a
// turned child of an unevenly scaled parent is not skewed.
Vec3 scaleToRoot(const SceneObject& o) {
    Vec3 s = Vec3::one();
    for (const SceneObject* p = &o; p; p = p->transform().parent()) s = scale(s, p->transform().localScale());
    return s;
}

PhysicsWorld::Impl::Impl() {
    // Bullet asks this callback in place of its group and mask test, so it has to be set before
    // the first object goes in and forms pairs.
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBt(WorldSettings::gravity()));
}

// The whole world goes at once. Bullet's own removal, one object at a time,
// looks the object up in two arrays and walks every broadphase pair for it:
// a scene's unload would grow with the square of its bodies.
PhysicsWorld::Impl::~Impl() {
    btOverlappingPairCache& pairs = *world.getPairCache();
    btBroadphasePairArray& list = pairs.getOverlappingPairArray();
    for (int i = 0; i < list.size(); ++i) pairs.cleanOverlappingPair(list[i], &dispatcher);  // algorithms, their manifolds
    while (dispatcher.getNumManifolds() > 0)
        dispatcher.releaseManifold(dispatcher.getManifoldByIndexInternal(dispatcher.getNumManifolds() - 1));
    // The broadphase frees its tree and pair cache whole; the proxies are ours to free.
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btAlignedFree(objects[i]->getBroadphaseHandle());
        objects[i]->setBroadphaseHandle(nullptr);
    }
    objects.clear();
}

void PhysicsWorld::Impl::putInWorld(ColliderState& cs) {
    if (cs.inWorld || !cs.object) return;
    world.addCollisionObject(cs.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    cs.inWorld = true;
    if (cs.trigger) ++triggersInWorld;
}

// A sleeping body does not notice that its support has gone and would hang in the air, so whatever
// touches `gone` is woken.
void PhysicsWorld::Impl::wakeTouching(const btCollisionObject* gone) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet keeps a manifold for pairs whose bounding boxes overlap, so one without contacts
        // is not a touch.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* other = m->getBody0() == gone ? m->getBody1() : m->getBody1() == gone ? m->getBody0() : nullptr;
        // The user index tells what the user pointer points at, so it is checked before the cast.
        if (other && other->getUserIndex() == static_cast<int>(ObjectKind::Body)) {
            BodyState* bs = static_cast<BodyState*>(other->getUserPointer());
            if (!bs->kinematic) bs->body->activate(true);
        }
    }
}

void PhysicsWorld::Impl::takeOut(ColliderState& cs) {
    if (!cs.inWorld) return;
    wakeTouching(cs.object.get());
    world.removeCollisionObject(cs.object.get());
    cs.inWorld = false;
    if (cs.trigger) --triggersInWorld;
}

void PhysicsWorld::Impl::putInWorld(BodyState& bs) {
    if (bs.inWorld) return;
    world.addRigidBody(bs.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    bs.inWorld = true;
}

void PhysicsWorld::Impl::takeOut(BodyState& bs) {
    if (!bs.inWorld) return;
    wakeTouching(bs.body.get());
    world.removeRigidBody(bs.body.get());
    bs.inWorld = false;
}

// The body's Bullet shape points at the shape of each solid collider on it. Before one of those
// can be freed, the body leaves the world and is parked on its empty shape; shapeDirty then has
// syncBody rebuild it from the remaining colliders and put it back.
void PhysicsWorld::Impl::releaseFromBody(ColliderState& cs) {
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

// A handle is queued instead of a pointer, and the contact and trigger lists stay untouched here.
void PhysicsWorld::Impl::forgetPairsOf(const Collider& c) { forgotten.push_back(c.handle()); }

void PhysicsWorld::Impl::forgetAllPairs() {
    // While a report is running nothing is cleared; the request is just noted in the flag.
    if (reporting) {
        unloadedWhileReporting = true;
        return;
    }
    ++worldChanges;
    contacts.clear();
    triggers.clear();
    oldContactKeys.clear();
    oldTriggerKeys.clear();
    forgotten.clear();
}

void PhysicsWorld::Impl::syncCollider(ColliderState& cs) {
    Collider& c = *cs.owner;
    ColliderShape desc = c.shape();
    // Nothing above it moved, rescaled or changed hands, and every change to
    // the set of bodies marks the colliders it may concern (valid): the
    // body, pose and scale found below would be those found last time.
    const std::uint64_t stamp = cs.isValid() ? stampOf(c.transform(), cs.seen) : c.transform().lastChange();
    if (cs.isValid() && c.isTrigger == cs.trigger && sameShape(desc, cs.desc)) {
        if (stamp == cs.seen) return;
        // Only its body's write-back since (on its own object: the body's
        // move changes neither its place on the body nor its scale).
        const BodyState* own = cs.bodyState;
        if (own && &own->owner->object() == &c.object() && cs.seen == own->beforeWriteBack && stamp == own->seen) {
            cs.seen = stamp;
            return;
        }
    }
    cs.seen = stamp;
    BodyState* bs = findBody(c.object());
    Vec3 s = scaleToRoot(c.object());
    Vec3 pos;
    Quat rot;
    if (bs) {
        poseBelow(c.object(), bs->owner->object(), pos, rot);
    } else {
        pos = c.transform().position();
        rot = c.transform().rotation();
    }
    const bool sameSetup = cs.isValid() && bs == cs.bodyState && sameShape(desc, cs.desc) && s == cs.scale &&
                           c.isTrigger == cs.trigger;
    if (sameSetup && samePose(pos, rot, cs.relPos, cs.relRot)) return;
    ++worldChanges;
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
    attach(cs, bs);
    cs.body = bs ? bs->owner : nullptr;
    cs.valid = true;
    cs.validAt = bodyAdds;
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

void PhysicsWorld::Impl::attach(ColliderState& cs, BodyState* bs) {
    if (cs.bodyState == bs) return;
    auto bySeq = [](const ColliderState* x, const ColliderState* y) { return x->seq < y->seq; };
    if (cs.bodyState) std::erase(cs.bodyState->attached, &cs);
    cs.bodyState = bs;
    if (bs) bs->attached.insert(std::upper_bound(bs->attached.begin(), bs->attached.end(), &cs, bySeq), &cs);
}

void PhysicsWorld::Impl::rebuildShape(BodyState& bs) {
    ++worldChanges;
    takeOut(bs);
    bs.body->setCollisionShape(&bs.empty);
    bs.compound.reset();
    bs.solids.clear();
    std::vector<ColliderState*> children;
    for (ColliderState* c : bs.attached)
        if (c->shape && !c->trigger) children.push_back(c);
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

void PhysicsWorld::Impl::setUpMass(BodyState& bs) {
    RigidBody& rb = *bs.owner;
    btRigidBody& body = *bs.body;
    ++worldChanges;
    // Tested before `kinematic` takes its new value, since afterwards the change from dynamic
    // could no longer be seen.
    if (rb.isKinematic && !bs.kinematic) bs.madeKinematic = true;
    bs.kinematic = rb.isKinematic;
    bs.mass = rb.mass;
    if (bs.kinematic) {
        // Bullet marks a body of mass 0 static; ours is kinematic, not static.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet counts a body in this state as active, which is why writeBack has to test for
        // kinematic separately.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet takes a mass of 0 to mean immovable, so a dynamic body gets at least a tiny one.
        const float m = std::max(rb.mass, 1e-4f);
        btVector3 inertia(m * 0.1f, m * 0.1f, m * 0.1f);  // a body with no solid shape spins like a small ball
        if (!bs.solids.empty()) body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
        bs.canSleep = rb.canSleep;
        // The forced call is needed in both directions: Bullet's plain setter refuses to leave
        // DISABLE_DEACTIVATION.
        if (!rb.canSleep)
            body.forceActivationState(DISABLE_DEACTIVATION);
        else if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.updateInertiaTensor();
    bs.readd = true;
    // Adding a body gives it the world's gravity, so syncBody has to set the body's own again
    // after the re-add.
    bs.readdGravity = true;
}

// Bullet's factors scale every impulse, force and push on the body, so a
// locked body keeps the depth and the tilt it had; what motion it had out
// of the plane goes.
void PhysicsWorld::Impl::lockDepth(BodyState& bs, bool lock) {
    btRigidBody& body = *bs.body;
    bs.lockDepth = lock;
    body.setLinearFactor(lock ? btVector3(1, 1, 0) : btVector3(1, 1, 1));
    body.setAngularFactor(lock ? btVector3(0, 0, 1) : btVector3(1, 1, 1));
    if (!lock) return;
    const btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
    body.setLinearVelocity(btVector3(v.x(), v.y(), 0));
    body.setAngularVelocity(btVector3(0, 0, w.z()));
}

void PhysicsWorld::Impl::syncBody(BodyState& bs, float step, Vec3 gravity) {
    RigidBody& rb = *bs.owner;
    btRigidBody& body = *bs.body;
    if (bs.shapeDirty) rebuildShape(bs);
    if (rb.detectCollisions != bs.detect) {
        bs.detect = rb.detectCollisions;
        bs.readd = true;
    }
    if (rb.isKinematic != bs.kinematic || rb.mass != bs.mass || (!bs.kinematic && rb.canSleep != bs.canSleep))
        setUpMass(bs);
    if (rb.lockDepth != bs.lockDepth) lockDepth(bs, rb.lockDepth);
    const Vec3 com = bs.com;
    Transform& t = rb.transform();
    if (bs.hasMovePos) t.setPosition(bs.movePos);
    if (bs.hasMoveRot) t.setRotation(bs.moveRot);
    bs.hasMovePos = bs.hasMoveRot = false;
    // Only a written transform can read differently (the dirty flag).
    const std::uint64_t stamp = stampOf(t, bs.seen);
    if (stamp != bs.seen || bs.moved) {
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
        bs.seen = stamp;
    }
    if (bs.readd) {
        ++worldChanges;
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
    const Vec3 g = rb.useGravity && !bs.kinematic ? gravity : Vec3{};
    if (!(g == bs.gravity) || bs.readdGravity) {
        bs.gravity = g;
        bs.readdGravity = false;
        body.setGravity(toBt(g));
    }
}

void PhysicsWorld::Impl::sync(float step) {
    clockAtSync = Transform::latestChange();
    stampsHold = clockAfterStamps == clockAfterSync && clockAtSync == clockAfterSync &&
                 syncThread == std::this_thread::get_id();
    for (auto& c : colliders) syncCollider(*c);
    // The shapes hang from the centre of mass: a new one rebuilds them.
    for (auto& b : bodies) {
        // The scale above it reads as before while its stamp stands.
        const std::uint64_t stamp = stampOf(b->owner->transform(), b->comSeen);
        if (stamp == b->comSeen && b->owner->centerOfMass == b->comAsked) continue;
        b->comSeen = stamp;
        b->comAsked = b->owner->centerOfMass;
        const Vec3 com = scale(scaleToRoot(b->owner->object()), b->owner->centerOfMass);
        if (!(com == b->com)) {
            b->com = com;
            b->moved = true;
            const std::vector<ColliderState*> attached = b->attached;  // a sync may move one off the body
            for (ColliderState* c : attached) {
                c->valid = false;
                syncCollider(*c);
            }
        }
    }
    clockAfterStamps = Transform::latestChange();
    const Vec3 gravity = WorldSettings::gravity();
    // A body's sync moves only its own Bullet body: its triggers follow at once.
    for (auto& b : bodies) {
        syncBody(*b, step, gravity);
        for (ColliderState* c : b->triggers)
            c->object->setWorldTransform(b->body->getWorldTransform() * c->localInBody);
    }
    clockAfterSync = Transform::latestChange();
    syncThread = std::this_thread::get_id();
    stampsHold = false;
}

void PhysicsWorld::Impl::writeBack() {
    awakeBodiesBefore = awakeBodies;
    awakeBodies = 0;
    for (auto& b : bodies) {
        // Triggers on the body follow its Bullet body, which the write-back leaves as it is.
        for (ColliderState* c : b->triggers)
            c->object->setWorldTransform(b->body->getWorldTransform() * c->localInBody);
        if (!b->body->isActive()) continue;
        ++awakeBodies;
        if (b->kinematic) continue;
        const btTransform& world = b->body->getWorldTransform();
        const btTransform t = shiftLeavesAsIs(world, b->com)
                                  ? world
                                  : world * btTransform(btQuaternion::getIdentity(), toBt(-b->com));
        Transform& tr = b->owner->transform();
        b->beforeWriteBack = tr.lastChange();
        const Vec3 p = toVec(t.getOrigin());
        tr.setPosition(p);
        tr.setRotation(toQuat(t.getRotation()));
        // A top-level object keeps the position it is given as it is.
        b->lastPos = tr.parent() ? tr.position() : p;
        b->lastRot = tr.rotation();
        b->seen = tr.lastChange();
    }
}

}  // namespace mh
