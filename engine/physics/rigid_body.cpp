/*
 * Gives game code a body's settings, motion and forces, reading and writing a Bullet body while
 * the world holds a state for it and two stored velocities otherwise. Enabling joins the current
 * world and disabling leaves it. Forces and torques go straight to Bullet after a shared check
 * that also wakes the body. Settings are plain fields that the world's sync compares and copies
 * over. Position and rotation live in the transform, which the sync reads and the write-back after
 * a step updates.
 */
#include "engine/physics/rigid_body.h"

#include <string>
#include <utility>

#include "engine/data/registry.h"
#include "engine/physics/internal/bullet_world.h"
#include "engine/physics/internal/physics_world.h"

namespace mh {

void RigidBody::describe(TypeInfo<RigidBody>& t) {
    t.onePerObject();
    // A mass or drag of 3e38 overflows the solver's float sums and turns the
    // body's position to NaN; the ceilings are far past any scene's values.
    t.field("mass", &RigidBody::mass, Sign::NotNegative, kMaxMass);
    t.field("drag", &RigidBody::drag);
    t.field("angularDrag", &RigidBody::angularDrag);
    // Name and member are captured by value, since the list this loop walks is gone once the loop
    // ends.
    for (const auto& drag : {std::pair{"drag", &RigidBody::drag}, std::pair{"angularDrag", &RigidBody::angularDrag}})
        t.rule(drag.first, [name = std::string(drag.first), member = drag.second](const RigidBody& b) {
            return b.*member > kMaxDrag ? name + " must be at most 10000, got " + nlohmann::json(b.*member).dump()
                                        : std::string();
        });
    t.field("useGravity", &RigidBody::useGravity);
    t.field("isKinematic", &RigidBody::isKinematic);
    t.field("detectCollisions", &RigidBody::detectCollisions);
    t.field("canSleep", &RigidBody::canSleep);
    t.field("lockDepth", &RigidBody::lockDepth);
    t.field("centerOfMass", &RigidBody::centerOfMass);
    t.method("WakeUp", &RigidBody::wakeUp);
    t.method("Sleep", &RigidBody::sleep);
}

void RigidBody::onEnable() {
    // Remembered so that onDisable leaves the world joined here, even if another has become
    // current since.
    world_ = PhysicsWorld::current();
    if (world_) world_->add(*this);
}

void RigidBody::onDisable() {
    if (world_) world_->remove(*this);
    world_ = nullptr;
}

Vec3 RigidBody::velocity() const { return state_ ? toVec(state_->body->getLinearVelocity()) : velocity_; }

void RigidBody::setVelocity(Vec3 v) {
    velocity_ = v;
    if (!state_) return;
    state_->body->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect.
    if (!isKinematic) state_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return state_ ? toVec(state_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    angularVelocity_ = w;
    if (!state_) return;
    state_->body->setAngularVelocity(toBt(w));
    if (!isKinematic) state_->body->activate(true);
}

Vec3 RigidBody::worldCenterOfMass() const {
    // Bullet's body origin is the centre of mass, as syncBody places it; a transform written since
    // the last sync does not show here yet.
    return state_ ? toVec(state_->body->getCenterOfMassPosition()) : transform().transformPoint(centerOfMass);
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    // Turning adds spin cross offset: at (0, 0, 2) radians per second, a point 3 along x from the
    // centre gains (0, 6, 0).
    if (!state_) return velocity_ + cross(angularVelocity_, worldPoint - worldCenterOfMass());
    const btRigidBody& b = *state_->body;
    // Bullet's "local point" is an offset from the centre of mass along world axes, so it is not
    // rotated.
    return toVec(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
}

namespace {

// Kinematic bodies and bodies outside a world take no forces.
btRigidBody* pushable(BodyState* s, bool kinematic) {
    // isKinematic is what the game asks for, s->kinematic what the last sync set up. Either one
    // bars the push: a kinematic body has inverse mass 0, which callers divide by.
    if (!s || kinematic || s->kinematic) return nullptr;
    s->body->activate(true);  // a sleeping body ignores forces otherwise
    return s->body.get();
}

}  // namespace

void RigidBody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* b = pushable(state_, isKinematic);
    if (!b) return;
    const btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(f); break;
        // Dividing by the inverse mass multiplies by the mass: 3 on a mass of 2 is 3 / 0.5 = 6,
        // which Bullet turns back into 3.
        case ForceMode::Acceleration: b->applyCentralForce(f / b->getInvMass()); break;
        case ForceMode::Impulse: b->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + f); break;
    }
}

void RigidBody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(transform().rotation() * localForce, mode); }

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    btRigidBody* b = pushable(state_, isKinematic);
    if (!b) return;
    const btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force: b->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->applyForce(f / b->getInvMass(), rel); break;
        case ForceMode::Impulse: b->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->applyImpulse(f / b->getInvMass(), rel); break;
    }
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* b = pushable(state_, isKinematic);
    if (!b) return;
    const btVector3 t = toBt(torque);
    // An angular acceleration or velocity change, whatever the inertia: through
    // the inverse of the world inertia tensor.
    const btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force: b->applyTorque(t); break;
        case ForceMode::Acceleration: b->applyTorque(inertia * t); break;
        case ForceMode::Impulse: b->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + t); break;
    }
}

void RigidBody::addRelativeTorque(Vec3 localTorque, ForceMode mode) {
    addTorque(transform().rotation() * localTorque, mode);
}

void RigidBody::sleep() {
    if (!state_ || state_->kinematic || !canSleep) return;
    // Cleared first, or the body would resume its old motion on waking.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    if (state_ && !state_->kinematic) state_->body->activate(true);
}

// A body that Bullet only wants to deactivate still counts as awake.
bool RigidBody::isSleeping() const { return state_ && state_->body->getActivationState() == ISLAND_SLEEPING; }

Vec3 RigidBody::position() const { return transform().position(); }
Quat RigidBody::rotation() const { return transform().rotation(); }

void RigidBody::setPosition(Vec3 world) {
    transform().setPosition(world);
    if (world_) world_->syncForQuery();
}

void RigidBody::setRotation(Quat world) {
    transform().setRotation(world);
    if (world_) world_->syncForQuery();
}

void RigidBody::movePosition(Vec3 world) {
    if (!state_) {
        transform().setPosition(world);
        return;
    }
    // Held until syncBody writes it to the transform and clears the flag; a second call before
    // then replaces the first.
    state_->hasMovePos = true;
    state_->movePos = world;
}

void RigidBody::moveRotation(Quat world) {
    if (!state_) {
        transform().setRotation(world);
        return;
    }
    state_->hasMoveRot = true;
    state_->moveRot = world.normalized();
}

}  // namespace mh
