#pragma once
// Colliders give objects a shape for contacts, triggers and ray casts. A
// collider belongs to the nearest RigidBody on its object or above it; one
// with no body anywhere above is static (ground, walls, pickups). The three
// shapes differ only in what they tell the world, so they share this header.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;
class PhysicsWorld;
class RigidBody;
struct ColliderState;

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 size;
    Vec3 min() const { return center - size * 0.5f; }
    Vec3 max() const { return center + size * 0.5f; }
    bool contains(Vec3 p) const;
};

// What a collider tells the world about its shape, in its object's space
// (the world scales it by the object's scale).
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule };
    Kind kind = Kind::None;
    Vec3 center;
    Vec3 size;         // box: full size
    float radius = 0;  // sphere, capsule
    float height = 0;  // capsule: end to end, caps included
    int direction = 1; // capsule axis: 0 x, 1 y, 2 z
};

// Registered as the base of the shapes, never on its own.
class Collider : public Component {
public:
    Vec3 center;
    bool isTrigger = false;  // reports enter/exit, pushes nothing

    // The body this collider moves with; null for a static collider.
    RigidBody* attachedRigidbody() const;
    // World-space box around the shape (as of the last physics step or ray cast).
    Bounds bounds() const;
    // The same without bringing the world up to date first: what bounds()
    // gives while nothing has been written since the last step, ray cast or
    // bounds() of any collider. For reading many colliders in a row.
    Bounds boundsAsSynced() const;
    virtual ColliderShape shape() const = 0;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    // The box of the built shape where Bullet holds it; `unbuilt` before it is built.
    Bounds shapeBounds(Bounds unbuilt) const;
    PhysicsWorld* world_ = nullptr;
    ColliderState* state_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    static void describe(TypeInfo<BoxCollider>& t);
    Vec3 size = Vec3::one();
    ColliderShape shape() const override;
};

class SphereCollider final : public Collider {
public:
    static void describe(TypeInfo<SphereCollider>& t);
    float radius = 0.5f;
    ColliderShape shape() const override;
};

class CapsuleCollider final : public Collider {
public:
    static void describe(TypeInfo<CapsuleCollider>& t);
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 x, 1 y, 2 z
    ColliderShape shape() const override;
};

}  // namespace mh
