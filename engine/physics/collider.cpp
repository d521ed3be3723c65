/*
 * Connects colliders to the physics world and answers questions about their bodies and world-space
 * boxes. Enabling a collider adds it to the current world; the queries then read the state held
 * for it, falling back to the scene objects while there is none. The shape classes only register
 * their fields and copy them into a ColliderShape.
 */
#include "engine/physics/collider.h"

#include "engine/data/registry.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/internal/physics_world.h"

namespace mh {

// Faces count as inside: with centre 0 and size 2, x = 1 is in and x = 1.01 is out.
bool Bounds::contains(Vec3 p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

// The fields every collider shares; each shape registers them under its own name.
template <class T>
void describeCollider(TypeInfo<T>& t) {
    t.template base<Collider>();
    t.template field<Vec3>("center", &T::center);
    t.template field<bool>("isTrigger", &T::isTrigger);
}

void Collider::onEnable() {
    world_ = PhysicsWorld::current();
    if (world_) world_->add(*this);
}

// Leaves the world joined in onEnable, even if another is current by now.
void Collider::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

RigidBody* Collider::attachedRigidbody() const {
    // A valid state with no bodyState means static, so the answer is null without a walk up the
    // parents.
    if (state_ && state_->isValid()) return state_->bodyState ? state_->bodyState->ref.get() : nullptr;
    // Not synced yet: the body it will join.
    for (const SceneObject* o = &object(); o; o = o->transform().parent())
        for (RigidBody* rb : o->getComponents<RigidBody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    Bounds b;
    b.center = transform().transformPoint(center);
    // Must come before shapeBounds, which reads the shape and transform the sync may change.
    if (world_) world_->syncForQuery();
    return shapeBounds(b);
}

Bounds Collider::boundsAsSynced() const {
    Bounds b;
    b.center = transform().transformPoint(center);
    return shapeBounds(b);
}

// A collider with its own Bullet object uses that transform; one that is part of a body combines
// the body's with its local offset.
Bounds Collider::shapeBounds(Bounds unbuilt) const {
    if (!state_ || !state_->shape) return unbuilt;
    btTransform at;
    if (state_->object)
        at = state_->object->getWorldTransform();
    else if (state_->bodyState)
        at = state_->bodyState->body->getWorldTransform() * state_->localInBody;
    else
        return unbuilt;
    btVector3 lo, hi;
    state_->shape->getAabb(at, lo, hi);
    Bounds b;
    // Corners 1 and 3 on an axis give centre 2 and size 2.
    b.center = toVec((lo + hi) * 0.5f);
    b.size = toVec(hi - lo);
    return b;
}

void BoxCollider::describe(TypeInfo<BoxCollider>& t) {
    describeCollider(t);
    t.field("size", &BoxCollider::size, Sign::NotNegative);
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void SphereCollider::describe(TypeInfo<SphereCollider>& t) {
    describeCollider(t);
    t.field("radius", &SphereCollider::radius, Sign::NotNegative);
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void CapsuleCollider::describe(TypeInfo<CapsuleCollider>& t) {
    describeCollider(t);
    t.field("radius", &CapsuleCollider::radius, Sign::NotNegative);
    t.field("height", &CapsuleCollider::height, Sign::NotNegative);
    t.field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    // Caps are included: height 2 with radius 0.5 leaves a straight part of 1.
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace mh
