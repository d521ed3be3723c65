#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/physics/internal/picking.h"
#include "engine/physics/internal/world.h"

namespace mh {

// The physics system: the world's bookkeeping of bodies and colliders, its
// step, and the events it sends after each step.

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()), picking_(std::make_unique<PointerPicking>()) {}
// Defaulted here because unique_ptr must see the complete Impl and PointerPicking types to delete
// them.
PhysicsWorld::~PhysicsWorld() = default;

std::unique_ptr<EngineSystem> createPhysicsSystem() { return std::make_unique<PhysicsWorld>(); }
EngineSystem* physicsSystemOf(Engine& engine) { return engine.system<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->system<PhysicsWorld>() : nullptr;
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

void PhysicsWorld::afterInput() { picking_->afterInput(); }

void PhysicsWorld::physicsStep(float step) {
    // Bullet's setGravity visits every body (ours all keep their own).
    const btVector3 gravity = toBt(WorldSettings::gravity());
    if (!(gravity == impl_->world.getGravity())) impl_->world.setGravity(gravity);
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

// The scene's bodies and colliders all go with it: the world goes in bulk
// and a fresh one waits for the next scene (the gravity is the settings',
// set at every step). Their components, still alive, are let go first, so
// their removal finds nothing to do. An unload from inside a report keeps
// the world the reports walk, and takes the scene out piece by piece.
void PhysicsWorld::sceneUnloading(Scene&) {
    if (impl_->reporting) {
        impl_->forgetAllPairs();
        return;
    }
    for (auto& b : impl_->bodies) {
        RigidBody& rb = *b->owner;
        rb.velocity_ = toVec(b->body->getLinearVelocity());
        rb.angularVelocity_ = toVec(b->body->getAngularVelocity());
        rb.state_ = nullptr;
    }
    for (auto& c : impl_->colliders) c->owner->state_ = nullptr;
    impl_ = std::make_unique<Impl>();
}

// The old scene's bodies are gone and the new ones join at the first step:
// the broadphase starts from scratch, so pair order (and with it every
// position) does not depend on the scenes played before.
void PhysicsWorld::sceneLoaded(Scene&) {
    impl_->broadphase.resetPool(&impl_->dispatcher);
    impl_->solver.reset();
}

// Brings Bullet up to date with changes made since the last step. The bounding boxes are refreshed
// too, because the broadphase ray test walks those boxes and would otherwise look for objects
// where they used to be.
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
    ++impl_->worldChanges;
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
    // Colliders above a new body may now belong to it (ColliderState::isValid).
    ++impl_->bodyAdds;
    impl_->bodies.push_back(std::move(bs));
}

void PhysicsWorld::remove(RigidBody& rb) {
    ++impl_->worldChanges;
    BodyState* bs = rb.state_;
    if (!bs) return;
    rb.velocity_ = toVec(bs->body->getLinearVelocity());
    rb.angularVelocity_ = toVec(bs->body->getAngularVelocity());
    const std::vector<ColliderState*> attached = std::move(bs->attached);
    bs->attached.clear();
    for (ColliderState* c : attached) {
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
    ++impl_->worldChanges;
    auto cs = std::make_unique<ColliderState>();
    cs->owner = &c;
    cs->ref = &c;
    cs->bodyAdds = &impl_->bodyAdds;
    cs->seq = impl_->collidersAdded++;
    c.state_ = cs.get();
    if (auto* w = dynamic_cast<WheelCollider*>(&c)) impl_->wheels.emplace_back(w);
    impl_->colliders.push_back(std::move(cs));
}

void PhysicsWorld::remove(Collider& c) {
    ++impl_->worldChanges;
    ColliderState* cs = c.state_;
    if (!cs) return;
    impl_->releaseFromBody(*cs);
    impl_->takeOut(*cs);
    Impl::attach(*cs, nullptr);
    impl_->forgetPairsOf(c);
    std::erase_if(impl_->wheels, [&](const Ref<WheelCollider>& w) { return w.get() == &c; });
    c.state_ = nullptr;
    std::erase_if(impl_->colliders, [&](const auto& p) { return p.get() == cs; });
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
    // A true result means at least one hit, and hits come nearest first, so front is the closest.
    // On false, hit keeps its old contents.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask) {
    std::vector<RaycastHit> hits;
    if (PhysicsWorld* w = PhysicsWorld::current()) w->raycast(origin, direction, maxDistance, layerMask, hits, true);
    return hits;
}

}  // namespace mh
