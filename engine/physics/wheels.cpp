#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/physics/internal/world.h"

namespace mh {

// Wheels: a ray down each wheel's suspension, a spring-damper load where it
// touches, and tyre forces within the grip that load gives.

void PhysicsWorld::Impl::probeWheels(std::vector<WheelProbe>& found,
                                     std::unordered_map<const BodyState*, int>& groundedPerBody) {
    found.reserve(wheels.size());
    for (auto& ref : wheels) {
        WheelCollider& w = *ref;
        ColliderState* cs = PhysicsWorld::stateOf(w);
        BodyState* bs = cs ? cs->bodyState : nullptr;
        WheelProbe c{&w, bs, {}, false};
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
}

void PhysicsWorld::Impl::spinInTheAir(WheelCollider& w, float dt) {
    w.compression_ = 0;
    const float inertia = std::max(0.5f * w.mass * w.radius * w.radius, 1e-3f);
    w.angularVelocity_ += w.motorTorque / inertia * dt;
    const float brake = w.brakeTorque / inertia * dt;
    w.angularVelocity_ = std::fabs(w.angularVelocity_) <= brake ? 0 : w.angularVelocity_ - std::copysign(brake, w.angularVelocity_);
}

float PhysicsWorld::Impl::suspend(WheelCollider& w, const RaycastHit& hit, float dt) {
    const float travel = w.suspensionDistance + w.radius;
    const float compression = std::clamp(travel - hit.distance, 0.0f, w.suspensionDistance);
    const float compressionSpeed = (compression - w.compression_) / dt;
    w.compression_ = compression;
    return std::max(0.0f, w.spring * compression + w.damper * compressionSpeed);
}

void PhysicsWorld::Impl::drive(WheelCollider& w, btRigidBody& body, const RaycastHit& hit, float load, float share,
                               float dt) {
    const Transform& t = w.transform();
    const Vec3 up = t.up();
    const Vec3 n = hit.normal;
    Vec3 forward = (t.rotation() * Quat::angleAxis(w.steerAngle, Vec3::up())) * Vec3::forward();
    forward = projectOnPlane(forward, n).normalized();
    const Vec3 sideways = cross(n, forward);
    // The tyre pushes level with the centre of mass, so its grip does
    // not rock the body about (a real car's roll and pitch come from
    // its springs, which push at the ground).
    const Vec3 com = toVec(body.getCenterOfMassPosition());
    const Vec3 level = hit.point + up * dot(com - hit.point, up);
    const btVector3 at = toBt(level);
    const btVector3 rel = at - body.getCenterOfMassPosition();
    const btVector3 ground = toBt(hit.point) - body.getCenterOfMassPosition();
    const Vec3 v = toVec(body.getVelocityInLocalPoint(ground));
    const float vf = dot(v, forward);
    const float vs = dot(v, sideways);
    // The force that would cancel this wheel's share of the motion in one step.
    const float forwardMass = 1.0f / body.computeImpulseDenominator(at, toBt(forward)) / share;
    const float sidewaysMass = 1.0f / body.computeImpulseDenominator(at, toBt(sideways)) / share;

    const float brakeForce = std::min(w.brakeTorque / w.radius, std::fabs(vf) * forwardMass / dt);
    const float askedForward = w.motorTorque / w.radius - std::copysign(brakeForce, vf);
    const float askedSideways = -vs * sidewaysMass / dt;
    const float gripForward = w.forwardFriction * load;
    const float gripSideways = w.sidewaysFriction * load;
    const float givenForward = std::clamp(askedForward, -gripForward, gripForward);
    const float givenSideways = std::clamp(askedSideways, -gripSideways, gripSideways);
    auto slip = [](float asked, float grip) {
        if (std::fabs(asked) <= grip) return 0.0f;
        return std::copysign((std::fabs(asked) - grip) / std::max(std::fabs(asked), 1e-6f), asked);
    };
    body.activate(true);
    body.applyForce(toBt(up * load), ground);
    body.applyForce(toBt(forward * givenForward + sideways * givenSideways), rel);

    w.angularVelocity_ = vf / w.radius;
    w.hit_.point = hit.point;
    w.hit_.normal = n;
    w.hit_.forwardDir = forward;
    w.hit_.sidewaysDir = sideways;
    w.hit_.force = load;
    w.hit_.forwardSlip = slip(askedForward, gripForward);
    w.hit_.sidewaysSlip = -slip(askedSideways, gripSideways);
    w.hit_.collider = hit.collider;
}

void PhysicsWorld::Impl::driveWheels(float dt) {
    std::erase_if(wheels, [](const Ref<WheelCollider>& w) { return !w; });
    std::vector<WheelProbe> found;
    std::unordered_map<const BodyState*, int> groundedPerBody;
    probeWheels(found, groundedPerBody);
    for (WheelProbe& c : found) {
        WheelCollider& w = *c.wheel;
        w.grounded_ = c.grounded;
        w.hit_ = WheelHit{};
        if (!c.grounded) {
            spinInTheAir(w, dt);
        } else {
            const float load = suspend(w, c.hit, dt);
            drive(w, *c.body->body, c.hit, load, static_cast<float>(groundedPerBody[c.body]), dt);
        }
        w.spinRadians_ = std::fmod(w.spinRadians_ + w.angularVelocity_ * dt, 2 * kPi);
        w.rpm_ = w.angularVelocity_ * 60.0f / (2 * kPi);
    }
}

}  // namespace mh
