#pragma once
// The physics module: rigid bodies, colliders, contacts and triggers, ray
// casts, wheels and pointer picking, on Bullet. This is the header a game
// includes; Bullet stays inside the module's sources. The rules for which
// pairs report, sleeping bodies and picking are in docs/physics.md.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/wheel_collider.h"

namespace mh {

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
};

// What a contact callback is told about the other side. The pointers are
// valid for the callback only; keep a Ref to hold on to any of them.
struct Contact {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;     // the other collider
    SceneObject* object = nullptr;    // the other collider's object
    RigidBody* rigidBody = nullptr;   // the other collider's body, null when static
    std::vector<ContactPoint> points; // empty for onContactEnd
    // This side's velocity minus the other's, at the first contact point.
    Vec3 relativeVelocity;
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    RigidBody* rigidBody = nullptr;
};

constexpr unsigned kAllLayers = 0xffffffffu;

class Physics {
public:
    // The closest hit along the ray within maxDistance, on colliders whose
    // object's layer is in layerMask. direction need not be unit length.
    static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        unsigned layerMask = kAllLayers);
    static bool raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        unsigned layerMask = kAllLayers) {
        return raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
    }
    // Every hit, nearest first.
    static std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              unsigned layerMask = kAllLayers);
    // Whether ray casts stop at triggers (process-wide, as gravity is).
    static bool& queriesHitTriggers();
};

// The physics system of an engine (the Bullet world of the active scene),
// for the runtime to install.
std::unique_ptr<EngineSystem> createPhysicsSystem();
// The physics system installed in `engine` (null when it has none), for a
// benchmark that times its step alone, below the frame.
EngineSystem* physicsSystemOf(Engine& engine);

// Registers RigidBody, the colliders, WheelCollider and the 2D colliders (once).
void registerPhysicsTypes();

}  // namespace mh
