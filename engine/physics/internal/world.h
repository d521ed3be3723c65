#pragma once
// Private to engine/physics: the world behind PhysicsWorld, shared by its
// pieces (world_sync.cpp keeps Bullet in step with the scene, raycast.cpp,
// wheels.cpp, contacts.cpp, physics_world.cpp the system itself).
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/internal/physics_world.h"

namespace mh {

// Points closer than this count as touching. Bullet keeps points a little
// apart (up to its breaking threshold); a resting box hovers around zero.
inline constexpr float kTouching = 0.01f;
// Rays with no length limit still need an end point.
inline constexpr float kFarAway = 1e5f;

struct Side {
    ColliderState* collider = nullptr;  // set for static colliders and triggers
    BodyState* body = nullptr;
    bool trigger = false;
};

inline Side sideOf(const btCollisionObject* o) {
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
inline Collider* colliderAt(const Side& s, int index) {
    if (s.collider) return s.collider->ref.get();
    if (!s.body || s.body->solids.empty()) return nullptr;
    if (!s.body->compound) return s.body->solids.front().get();
    if (index < 0 || index >= static_cast<int>(s.body->solids.size())) return nullptr;
    return s.body->solids[static_cast<std::size_t>(index)].get();
}

// Collider::attachedRigidbody() without the call (the reports ask per pair):
// a synced collider knows its body.
inline RigidBody* bodyOf(const Collider& c) {
    const ColliderState* s = PhysicsWorld::stateOf(c);
    if (s && s->isValid()) return s->bodyState ? s->bodyState->ref.get() : nullptr;
    return c.attachedRigidbody();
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

// The world scale of an object: its own scale times every parent's.
Vec3 scaleToRoot(const SceneObject& o);

// Bullet's default fills pools for 4,096 manifolds and 4,096 pair algorithms
// at start (megabytes touched before the first frame). Our scenes touch a few
// hundred pairs at most; past the pool Bullet allocates each extra one from the
// heap, so a bigger scene only grows, it never fails.
inline btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// A pair's key and its place in its list.
struct KeyAt {
    PairKey key;
    std::uint32_t at = 0;
};

// What one manifold gave last step, for reusing the pairs of still ones.
struct ManifoldRecord {
    const btPersistentManifold* manifold = nullptr;
    const btCollisionObject* body0 = nullptr;
    const btCollisionObject* body1 = nullptr;
    int contacts = 0;
    bool still = false;  // both objects asleep or static, and not moving
    std::uint64_t quietAt = ~std::uint64_t{0};  // nobody hears any of its pairs while Impl::listeners() stands here
    std::uint32_t contactsFrom = 0, contactsTo = 0, triggersFrom = 0, triggersTo = 0;  // its pairs' ranges
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{smallPools()};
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
    std::vector<KeyAt> oldContactKeys, oldTriggerKeys;  // their keys, sorted
    // Colliders gone since the last step: their pairs end quietly, dropped
    // from the lists above before the next step's reports.
    std::vector<HandleId> forgotten;
    bool reporting = false;       // inside dispatchEvents' callbacks
    bool unloadedWhileReporting = false;
    // Scratch space of each step's reports, kept to spare the allocations.
    std::vector<KeyAt> nowContactKeys, nowTriggerKeys;
    std::vector<Pair> nextContacts, nextTriggers;
    std::vector<char> contactWasThere, contactStays, triggerWasThere, triggerStays;
    std::vector<Ref<Component>> receivers;
    Contact contact;
    // This step's contacts that someone may hear (by place in the list, in order).
    std::vector<std::uint32_t> heardContacts;
    // Each manifold as last collected, and a count of changes to bodies,
    // colliders and the pair lists: a still manifold's pairs are reused only
    // while the count stands where it stood at the last collection.
    std::vector<ManifoldRecord> manifoldLog, nextManifoldLog;
    std::uint64_t worldChanges = 0;
    std::uint64_t changesAtCollect = ~std::uint64_t{0};
    // For a world where nothing at all moves: bodies awake after the last
    // step and after the one before it (kinematic ones never sleep; one
    // that falls asleep was awake the step before, and one woken between
    // steps stays awake for seconds), triggers in the world (they never
    // sleep either), and what the last collection found.
    std::size_t awakeBodies = 0, awakeBodiesBefore = 0;
    std::size_t triggersInWorld = 0;
    bool loggedAllStill = false;
    int manifoldsAtCollect = -1;
    std::uint64_t listenersAtCollect = ~std::uint64_t{0};
    std::uint64_t bodyAdds = 0;       // ColliderState::isValid
    // Transform::latestChange() once the last sync had read every stamp and
    // at its end, and its thread. While it stands where that sync left it,
    // with no touch in between, every stamp reads as it was seen then
    // (ColliderState::seen, BodyState::comSeen and seen): see stampOf.
    std::uint64_t clockAfterStamps = 0, clockAfterSync = ~std::uint64_t{0};
    std::thread::id syncThread;
    bool stampsHold = false;  // for the sync under way, worked out at its start
    std::uint64_t clockAtSync = 0;
    std::uint64_t stampOf(const Transform& t, std::uint64_t seen) const {
        return stampsHold && Transform::latestChange() == clockAtSync ? seen : t.lastChange();
    }
    std::uint64_t collidersAdded = 0;  // ColliderState::seq

    Impl();
    ~Impl();

    void putInWorld(ColliderState& cs);
    // Bodies asleep against something that goes (the bottom box of a stack)
    // would hang in the air: wake them first.
    void wakeTouching(const btCollisionObject* gone);
    void takeOut(ColliderState& cs);
    void putInWorld(BodyState& bs);
    void takeOut(BodyState& bs);

    // Before a collider's shape goes away, its body lets go of it.
    void releaseFromBody(ColliderState& cs);

    void forgetPairsOf(const Collider& c);
    void dropForgottenPairs();
    // No pairs carry over (a scene goes); deferred while they are being reported.
    void forgetAllPairs();

    void syncCollider(ColliderState& cs);
    // Keeps BodyState::attached in step with ColliderState::bodyState.
    static void attach(ColliderState& cs, BodyState* bs);

    void rebuildShape(BodyState& bs);

    void setUpMass(BodyState& bs);
    void lockDepth(BodyState& bs, bool lock);

    void syncBody(BodyState& bs, float step, Vec3 gravity);

    // Brings Bullet up to date with the scene: shapes, owners, poses and flags.
    // `moved` gathers every outside move since the last step.
    void sync(float step);

    // After Bullet moved the dynamic bodies, their objects follow.
    void writeBack();

    // Wheels (wheels.cpp): probe, suspension, drive.
    struct WheelProbe {
        WheelCollider* wheel;
        BodyState* body;
        RaycastHit hit;
        bool grounded;
    };
    void probeWheels(std::vector<WheelProbe>& found, std::unordered_map<const BodyState*, int>& groundedPerBody);
    static void spinInTheAir(WheelCollider& w, float dt);
    // The spring, damper and bump stop's load on a wheel that touches the
    // ground; `share` is the body's grounded wheels.
    static float suspend(WheelCollider& w, const BodyState& bs, const RaycastHit& hit, float share, float dt);
    // Tyre forces within the load's grip, holding against gravity's pull too.
    static void drive(WheelCollider& w, const BodyState& bs, const RaycastHit& hit, float load, float share, float dt);
    void driveWheels(float dt);
    // Moves whenever a collider's reports could have come to reach someone:
    // a component added anywhere, or any change to the world's bodies and
    // colliders (a collider's body, and so whose components hear it). While
    // it stands, ColliderState::hears and Pair::quietAt hold; a listener
    // taken away leaves them saying yes, which only costs a look.
    std::uint64_t listeners() const { return Scene::componentAdds() + worldChanges; }
    // Whether a report to the collider could reach anyone (kept per collider).
    bool hears(Collider& c);
    // This step's pairs into the two lists, or true when they are last
    // step's (`contacts`, `triggers`) as they stand, and the lists untouched.
    // Marks the pairs nobody hears and lists the contacts someone may.
    bool collectPairs(std::vector<Pair>& nowContacts, std::vector<Pair>& nowTriggers);
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned mask, const BodyState* ignore,
                 bool hitTriggers, std::vector<RaycastHit>& hits, bool all);
};

}  // namespace mh
