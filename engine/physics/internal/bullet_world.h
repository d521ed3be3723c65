#pragma once
// Private to engine/physics: the Bullet side of bodies and colliders. Nothing
// outside this folder includes it.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/physics.h"

namespace mh {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

// Which of our records a Bullet collision object stands for (its user index).
enum class ObjectKind { Body = 1, Collider = 2 };

struct BodyState;

struct ColliderState {
    // Read by every sync, asleep or not: kept together at the front.
    Collider* owner = nullptr;
    bool valid = false;                // false: rebuild at the next sync (see isValid)
    bool trigger = false;
    // A new body may own any collider: each one added makes every collider
    // synced before it invalid. Counted, not marked, so an add costs no walk.
    const std::uint64_t* bodyAdds = nullptr;  // the world's count of added bodies
    std::uint64_t validAt = 0;                // that count when it was last synced
    bool isValid() const { return valid && validAt == *bodyAdds; }
    // Transform::lastChange() of the object as of the last sync: while it
    // holds and the shape's fields match, the collider is as synced.
    std::uint64_t seen = 0;
    ColliderShape desc;
    BodyState* bodyState = nullptr;
    Ref<Collider> ref;
    RigidBody* body = nullptr;         // attached body as of the last sync
    std::uint64_t seq = 0;             // order of joining the world: the colliders' list order
    Vec3 scale;
    Vec3 relPos;                       // pose relative to the body's object (or the world)
    Quat relRot;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and every trigger
    bool inWorld = false;
    btTransform localInBody;           // from the body's centre of mass to the shape
    int child = -1;                    // index in the body's shape, solid colliders on bodies
    // Whether a report to it could reach anyone, as worked out when the
    // world's count of listener changes stood at `hearsAt`
    // (PhysicsWorld::Impl::listeners).
    std::uint64_t hearsAt = ~std::uint64_t{0};
    bool hears = false;
};

struct BodyState {
    // Read by every sync and write-back, asleep or not: kept together at the
    // front, so that a still body costs the world few cache lines.
    RigidBody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> triggers;
    bool shapeDirty = true;
    bool inWorld = false;
    bool readd = false;
    bool kinematic = false;
    bool detect = true;
    bool canSleep = true;
    bool lockDepth = false;
    bool readdGravity = true;           // the mass changed: Bullet's gravity force with it
    bool moved = false;                 // its pose was set from outside since the last step
    bool madeKinematic = false;         // since the last step
    bool hasMovePos = false;
    bool hasMoveRot = false;
    // What the Bullet body was last set up with.
    float mass = -1;
    float drag = -1, angularDrag = -1, dampingStep = 0;
    Vec3 gravity;
    Vec3 com;
    std::uint64_t comSeen = ~std::uint64_t{0};  // Transform::lastChange() when com was worked out
    Vec3 comAsked;                              // and RigidBody::centerOfMass then
    std::uint64_t seen = 0;             // Transform::lastChange() when lastPos and lastRot were read
    std::uint64_t beforeWriteBack = 0;  // and just before the last write-back moved the object
    Vec3 lastPos;
    Quat lastRot;
    Vec3 movePos;
    Quat moveRot;
    Ref<RigidBody> ref;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<Ref<Collider>> solids;  // index of a child shape -> its collider
    // Every collider synced to it, in the colliders' list order: the body's
    // shape and its removal visit these, not the whole world.
    std::vector<ColliderState*> attached;
};

struct PairKey {
    HandleId a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        std::size_t h = k.a.index * 0x9E3779B1u ^ k.a.generation;
        h = h * 31 + k.b.index * 0x85EBCA77u;
        return h ^ k.b.generation;
    }
};

struct Pair {
    PairKey key;
    Ref<Collider> a, b;
    bool trigger = false;
    // Seen from a: normals point towards a. Bullet keeps at most four points
    // for a pair of objects.
    std::array<ContactPoint, 4> points;
    int count = 0;
    Vec3 relativeVelocity;             // a's minus b's
    // Neither side could hear it while the count of listener changes
    // (PhysicsWorld::Impl::listeners) stood here: its reports are skipped.
    std::uint64_t quietAt = ~std::uint64_t{0};
};

}  // namespace mh
