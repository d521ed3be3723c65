#pragma once
// Private to engine/physics: the physics system class. The runtime installs
// it through createPhysicsSystem(); the game calls go through Physics.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/physics/physics.h"

namespace mh {

class PointerPicking;

// The Bullet world of the active scene, as an engine system: it keeps the
// world in step with the scene's bodies and colliders, steps it, reports
// contacts and triggers, and runs pointer picking after input.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void afterInput() override;
    void physicsStep(float step) override;
    void sceneUnloading(Scene& scene) override;
    void sceneLoaded(Scene& scene) override;

    // The world of the current engine; null when it has none.
    static PhysicsWorld* current();

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, unsigned layerMask,
                 std::vector<RaycastHit>& hits, bool all);
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    // Brings the world up to date with the scene between steps (ray casts do).
    void syncForQuery();

    // The module's own bookkeeping behind a component; null while it is not in a world.
    // Inline: the contact reports ask for them per pair.
    static BodyState* stateOf(const RigidBody& body) { return body.state_; }
    static ColliderState* stateOf(const Collider& collider) { return collider.state_; }

    struct Impl;

private:
    friend class RigidBody;
    friend class Collider;
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void dispatchEvents();

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<PointerPicking> picking_;
};

}  // namespace mh
