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

namespace {

// The mass a wheel moves along `dir` at `at` (world): its share of the body,
// never more than that point alone would take. Wheels pushing together move
// the body as a whole, so the share is of the body's mass, not of the
// point's, which a turn about the centre would make lighter.
float shareMass(const btRigidBody& body, const btVector3& at, const Vec3& dir, float share) {
    return std::min(1.0f / body.computeImpulseDenominator(at, toBt(dir)), 1.0f / body.getInvMass() / share);
}

float gripSlip(float asked, float grip) {
    if (std::fabs(asked) <= grip) return 0.0f;
    return std::copysign((std::fabs(asked) - grip) / std::max(std::fabs(asked), 1e-6f), asked);
}

// Less than a kilometre an hour: a wheel this slow with its brake on sticks.
constexpr float kStickSpeed = 0.25f;
// A wheel pressed past its travel eases its body back out at this rate
// (metres per second per metre of overshoot): firmly, never as a launch.
constexpr float kBumpStopRate = 5;

}  // namespace

void PhysicsWorld::Impl::spinInTheAir(WheelCollider& w, float dt) {
    const float inertia = std::max(0.5f * w.mass * w.radius * w.radius, 1e-3f);
    w.angularVelocity_ += w.motorTorque / inertia * dt;
    const float brake = w.brakeTorque / inertia * dt;
    w.angularVelocity_ = std::fabs(w.angularVelocity_) <= brake ? 0 : w.angularVelocity_ - std::copysign(brake, w.angularVelocity_);
}

// The spring on the compression the travel allows; the damper on how fast
// the wheel is pressed in right now, never harder than it takes to stop that
// in one step, so a hard landing is soaked up and not handed back. The bump
// stop closes in before the wheel reaches it: by the end of the step the
// wheel is pressed in no further than its travel (a fast landing crosses most
// of it in one step), and one pressed past it is eased back out.
float PhysicsWorld::Impl::suspend(WheelCollider& w, const BodyState& bs, const RaycastHit& hit, float share, float dt) {
    const btRigidBody& body = *bs.body;
    const Vec3 up = w.transform().up();
    const float reach = w.suspensionDistance + w.radius - hit.distance;
    const float compression = std::clamp(reach, 0.0f, w.suspensionDistance);
    w.compression_ = compression;
    const Vec3 v = toVec(body.getVelocityInLocalPoint(toBt(hit.point) - body.getCenterOfMassPosition()));
    const float approach = -dot(v, up);
    const float upMass = shareMass(body, toBt(hit.point), up, share);
    const float stopApproach = upMass * std::fabs(approach) / dt;
    float load = std::max(0.0f, w.spring * compression + std::clamp(w.damper * approach, -stopApproach, stopApproach));
    const float room = w.suspensionDistance - reach;
    const float allowed = std::max(room / dt, std::min(room, 0.0f) * kBumpStopRate);
    const float fallIn = approach - dot(bs.gravity, up) * dt;
    if (fallIn > allowed) load = std::max(load, upMass * (fallIn - allowed) / dt);
    return load;
}

void PhysicsWorld::Impl::drive(WheelCollider& w, const BodyState& bs, const RaycastHit& hit, float load, float share,
                               float dt) {
    btRigidBody& body = *bs.body;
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
    const btVector3 at = toBt(hit.point + up * dot(com - hit.point, up));
    const btVector3 rel = at - body.getCenterOfMassPosition();
    const btVector3 ground = toBt(hit.point) - body.getCenterOfMassPosition();
    const Vec3 v = toVec(body.getVelocityInLocalPoint(ground));
    const float vf = dot(v, forward);
    const float vs = dot(v, sideways);
    // The force that would cancel this wheel's share of the motion in one
    // step, gravity's pull along the ground in it: a tyre holds against that
    // too, or a parked car creeps down a slope.
    const float forwardMass = shareMass(body, at, forward, share);
    const float sidewaysMass = shareMass(body, at, sideways, share);
    const float pullForward = dot(bs.gravity, forward) * dt;
    const float pullSideways = dot(bs.gravity, sideways) * dt;

    float askedForward = w.motorTorque / w.radius;
    const float resist = w.brakeTorque / w.radius + w.rollingResistance * load +
                         (w.motorTorque == 0 ? w.engineDrag / w.radius : 0.0f);
    if (w.brakeTorque > 0 && std::fabs(vf) < kStickSpeed) {
        // A braked wheel at rest sticks by static friction, slope and all.
        askedForward -= std::clamp((vf + pullForward) * forwardMass / dt, -resist, resist);
    } else {
        askedForward -= std::copysign(std::min(resist, std::fabs(vf) * forwardMass / dt), vf);
    }
    const float askedSideways = -(vs + pullSideways) * sidewaysMass / dt;
    const float gripForward = w.forwardFriction * load;
    const float gripSideways = w.sidewaysFriction * load;
    const float givenForward = std::clamp(askedForward, -gripForward, gripForward);
    const float givenSideways = std::clamp(askedSideways, -gripSideways, gripSideways);
    body.activate(true);
    body.applyForce(toBt(up * load), ground);
    body.applyForce(toBt(forward * givenForward + sideways * givenSideways), rel);

    w.angularVelocity_ = vf / w.radius;
    w.hit_.point = hit.point;
    w.hit_.normal = n;
    w.hit_.forwardDir = forward;
    w.hit_.sidewaysDir = sideways;
    w.hit_.force = load;
    w.hit_.forwardSlip = gripSlip(askedForward, gripForward);
    w.hit_.sidewaysSlip = -gripSlip(askedSideways, gripSideways);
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
            const float share = static_cast<float>(groundedPerBody[c.body]);
            drive(w, *c.body, c.hit, suspend(w, *c.body, c.hit, share, dt), share, dt);
        }
        w.spinRadians_ = std::fmod(w.spinRadians_ + w.angularVelocity_ * dt, 2 * kPi);
        w.rpm_ = w.angularVelocity_ * 60.0f / (2 * kPi);
    }
}

}  // namespace mh
