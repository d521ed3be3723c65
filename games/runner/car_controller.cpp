/*
 * Turns four driver inputs into steer angles, motor torque and brake torque on the wheels, and
 * also edits the body's velocity directly to help steering and to limit speed. Everything runs
 * from Move(), whose order matters: ApplyDrive() moves the speed cap that CapSpeed() then
 * enforces, and TractionControl() comes last, so the torque it trims acts in the next call. Gear
 * and revs are worked out from the speed's share of the cap and do not feed back into the drive.
 * Wheels are known by index: 0 and 1 steer, and 2 and 3 are the driven pair in back-wheel drive.
 */
#include "games/runner/car_controller.h"

#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/data/registry.h"

namespace mh {

namespace {

// Rises fast and then flattens: 0.5 gives 0.75, while 0 and 1 map to themselves.
float curveFactor(float f) {
    return 1 - (1 - f) * (1 - f);
}
// Not clamped: a v outside 0 to 1 gives a result beyond the two ends.
float ulerp(float from, float to, float v) {
    return (1 - v) * from + v * to;
}

}  // namespace

void CarController::describe(TypeInfo<CarController>& t) {
    t.field("m_CarDriveType", &CarController::m_CarDriveType);
    t.field("m_WheelColliders", &CarController::m_WheelColliders);
    t.field("m_WheelMeshes", &CarController::m_WheelMeshes);
    t.field("m_CentreOfMassOffset", &CarController::m_CentreOfMassOffset);
    t.field("m_MaximumSteerAngle", &CarController::m_MaximumSteerAngle);
    t.field("m_SteerHelper", &CarController::m_SteerHelper);
    t.field("m_TractionControl", &CarController::m_TractionControl);
    t.field("m_FullTorqueOverAllWheels", &CarController::m_FullTorqueOverAllWheels);
    t.field("m_ReverseTorque", &CarController::m_ReverseTorque);
    t.field("m_Downforce", &CarController::m_Downforce);
    t.field("m_SpeedType", &CarController::m_SpeedType);
    t.field("MaxCarSpeed", &CarController::MaxCarSpeed);
    t.field("m_RevRangeBoundary", &CarController::m_RevRangeBoundary);
    t.field("m_SlipLimit", &CarController::m_SlipLimit);
    t.field("m_BrakeTorque", &CarController::m_BrakeTorque);
    t.field("Skidding", &CarController::Skidding);
}

void CarController::onStart() {
    m_Topspeed = MaxCarSpeed;
    m_WheelMeshLocalRotations.assign(m_WheelColliders.size(), Quat::identity());
    for (std::size_t i = 0; i < m_WheelColliders.size() && i < m_WheelMeshes.size(); ++i)
        if (m_WheelMeshes[i]) m_WheelMeshLocalRotations[i] = m_WheelMeshes[i]->transform().localRotation();
    if (RigidBody* body = bodyOfWheel0()) body->centerOfMass = m_CentreOfMassOffset;
    m_MaxHandbrakeTorque = std::numeric_limits<float>::max();
    m_Rigidbody = getComponent<RigidBody>();
    // Traction control holds back part of the torque at start: a full torque of 2000 with a
    // setting of 0.25 begins at 1500. At 0 the car starts with all of it, and at 1 with none until
    // AdjustTorque() builds it up.
    m_CurrentTorque = m_FullTorqueOverAllWheels - m_TractionControl * m_FullTorqueOverAllWheels;
}

RigidBody* CarController::bodyOfWheel0() const {
    if (m_WheelColliders.empty() || !m_WheelColliders[0]) return getComponent<RigidBody>();
    return m_WheelColliders[0]->attachedRigidbody();
}

float CarController::CurrentSpeed() const {
    // This is the length of the whole velocity, so falling counts and reversing reads as positive,
    // unlike the level speed that CapSpeed() limits.
    return m_Rigidbody ? m_Rigidbody->velocity().length() * kMph : 0;
}

void CarController::Move(float steering, float accel, float footbrake, float handbrake) {
    for (std::size_t i = 0; i < m_WheelColliders.size(); ++i) {
        // A wheel without a mesh is skipped only here; it is still steered and driven below.
        if (!m_WheelColliders[i] || i >= m_WheelMeshes.size() || !m_WheelMeshes[i]) continue;
        Vec3 position;
        Quat rotation;
        m_WheelColliders[i]->getWorldPose(position, rotation);
        m_WheelMeshes[i]->transform().setPosition(position);
        m_WheelMeshes[i]->transform().setRotation(rotation);
    }

    steering = clamp(steering, -1.0f, 1.0f);
    AccelInput = accel = clamp(accel, 0.0f, 1.0f);
    // The foot brake arrives as a negative number: -0.6 becomes 0.6, and a positive value becomes
    // 0. A caller can therefore pass one axis as both accel and footbrake, and its sign decides
    // which of them acts.
    BrakeInput = footbrake = -1 * clamp(footbrake, -1.0f, 0.0f);
    handbrake = clamp(handbrake, 0.0f, 1.0f);

    m_SteerAngle = steering * m_MaximumSteerAngle;
    for (std::size_t i = 0; i < 2 && i < m_WheelColliders.size(); ++i)
        if (m_WheelColliders[i]) m_WheelColliders[i]->steerAngle = m_SteerAngle;

    SteerHelper();
    ApplyDrive(accel, footbrake);
    CapSpeed();

    // This comes after ApplyDrive() so that the handbrake overrides the foot brake set there. The
    // braketorque flag remembers that it was on, so its release clears the wheels once. Without
    // that, a standing car would stay locked, because ApplyDrive() leaves brake torque alone at
    // low speed with no foot brake.
    if (handbrake > 0) {
        for (std::size_t i = 0; i < 4 && i < m_WheelColliders.size(); ++i)
            if (m_WheelColliders[i]) m_WheelColliders[i]->brakeTorque = m_MaxHandbrakeTorque;
        braketorque = true;
    } else if (braketorque) {
        for (std::size_t i = 0; i < 4 && i < m_WheelColliders.size(); ++i)
            if (m_WheelColliders[i]) m_WheelColliders[i]->brakeTorque = 0;
        braketorque = false;
    }

    CalculateRevs();
    GearChanging();
    AddDownForce();
    TractionControl();
}

// Turns the velocity along with the body's yaw, so the car slides less in a bend. One missing or
// airborne wheel ends the method before m_OldRotation is updated. After a jump that turned the car
// by 10 degrees or more, the first step with full ground contact therefore only records the new
// yaw.
void CarController::SteerHelper() {
    for (const Ref<WheelCollider>& wheel : m_WheelColliders) {
        WheelHit hit;
        if (!wheel) return;
        wheel->getGroundHit(hit);
        if (hit.normal.sqrLength() < 1e-10f) return;  // a wheel in the air: no grip to steer with
    }
    const float yaw = transform().eulerAngles().y;
    // Across the 0/360 seam the difference is large and the turn is skipped.
    if (std::fabs(m_OldRotation - yaw) < 10 && m_Rigidbody) {
        // If the body turned 4 degrees and the helper is 0.5, the velocity turns 2 degrees.
        const Quat turn = Quat::angleAxis((yaw - m_OldRotation) * m_SteerHelper, Vec3::up());
        m_Rigidbody->setVelocity(turn * m_Rigidbody->velocity());
    }
    m_OldRotation = yaw;
}

void CarController::ApplyDrive(float accel, float footbrake) {
    auto setMotor = [&](std::size_t i, float torque) {
        if (i < m_WheelColliders.size() && m_WheelColliders[i]) m_WheelColliders[i]->motorTorque = torque;
    };
    switch (m_CarDriveType) {
        case CarDriveType::FourWheelDrive:
            // The share is a fixed quarter per wheel, so a car with six wheels gets one and a half
            // times the torque in total.
            for (std::size_t i = 0; i < m_WheelColliders.size(); ++i) setMotor(i, accel * (m_CurrentTorque / 4));
            break;
        case CarDriveType::FrontWheelDrive:
            setMotor(1, accel * (m_CurrentTorque / 2));
            setMotor(0, accel * (m_CurrentTorque / 2));
            break;
        case CarDriveType::BackWheelDrive:
            setMotor(3, accel * (m_CurrentTorque / 2));
            setMotor(2, accel * (m_CurrentTorque / 2));
            break;
    }

    const Vec3 velocity = m_Rigidbody ? m_Rigidbody->velocity() : Vec3{};
    // This loop must follow the switch, because reversing overwrites the motor torque set there.
    // The cap moves once per wheel: with four wheels full throttle raises it by 2 a call and no
    // throttle lowers it by about 0.4, while a partly pressed throttle leaves it as it is.
    for (const Ref<WheelCollider>& wheel : m_WheelColliders) {
        // The same pedal brakes or reverses. Above 10 and moving within 50 degrees of forward it
        // brakes; otherwise it frees the brake and drives the wheels backwards.
        if (CurrentSpeed() > 10 && angle(transform().forward(), velocity) < 50) {
            if (wheel) wheel->brakeTorque = m_BrakeTorque * footbrake;
        } else if (footbrake > 0) {
            if (wheel) {
                wheel->brakeTorque = 0;
                wheel->motorTorque = -m_ReverseTorque * footbrake;
            }
            // Reversing also raises the cap, or a car whose cap has run down could not back away.
            // With no throttle the decrease below still applies, which leaves a net 0.4 per wheel.
            if (m_Topspeed < MaxCarSpeed) m_Topspeed += 0.5f;
        }
        // Each wheel tests the cap before it moves it, so the cap can end
        // half a step above the car's maximum or a tenth below zero.
        if (accel == 0 && m_Topspeed > 0)
            m_Topspeed += -0.1f;
        else if (accel == 1 && m_Topspeed < MaxCarSpeed)
            m_Topspeed += 0.5f;
    }
    // Listeners run when the torques and the cap are up to date, but before CapSpeed() has limited
    // the velocity.
    OnSpeed.raise();
}

void CarController::CapSpeed() {
    if (!m_Rigidbody) return;
    float factor = 0;
    switch (m_SpeedType) {
        case SpeedType::MPH:
            factor = kMph;
            break;
        case SpeedType::KPH:
            factor = kKph;
            break;
        default:
            // An unknown speed type has no conversion factor, so the speed is left uncapped.
            return;
    }
    // The cap is a speed over the ground: it limits the motion along x and z
    // and leaves the fall to gravity, or a car whose cap has run down would
    // hang in the air.
    const Vec3 velocity = m_Rigidbody->velocity();
    const Vec3 level{velocity.x, 0, velocity.z};
    if (level.length() * factor > m_Topspeed) {
        // Dividing by the factor brings the cap back to engine units. If that gives 5, a velocity
        // of (6, -3, 8) has a level speed of 10 and becomes (3, -3, 4).
        const Vec3 capped = level.normalized() * (m_Topspeed / factor);
        m_Rigidbody->setVelocity({capped.x, velocity.y, capped.z});
    }
}

// The speed's share of the cap. A cap at exactly zero has no share to give:
// the gear and revs hold rather than turning into NaN and never recovering.
static bool capShare(float speed, float cap, float& share) {
    if (cap == 0) return false;
    // The cap can dip just below zero, and the absolute value keeps the share from turning
    // negative.
    share = std::fabs(speed / cap);
    return true;
}

void CarController::CalculateRevs() {
    float r = 0;
    if (!capShare(CurrentSpeed(), m_Topspeed, r)) return;
    const float f = 1.0f / static_cast<float>(NoOfGears);
    const float lo = f * static_cast<float>(m_GearNum);
    const float hi = f * static_cast<float>(m_GearNum + 1);
    // Each gear covers an equal slice of the share. With 5 gears, gear 1 spans 0.2 to 0.4, so a
    // share of 0.3 gives a target of 0.5.
    const float target = inverseLerp(lo, hi, r);
    // Moves only part of the way, a tenth for a 0.02 s step, so the revs glide after a gear change
    // instead of jumping.
    m_GearFactor = lerp(m_GearFactor, target, Time::deltaTime() * 5);
    const float g = static_cast<float>(m_GearNum) / static_cast<float>(NoOfGears);
    // Higher gears keep the revs in a higher band. For gear 2 of 5 with a boundary of 1, g is 0.4
    // and the curve gives 0.64, so the revs run from 0.64 to 1.
    const float low = ulerp(0, m_RevRangeBoundary, curveFactor(g));
    const float high = ulerp(m_RevRangeBoundary, 1, g);
    Revs = ulerp(low, high, m_GearFactor);
}

void CarController::GearChanging() {
    float r = 0;
    if (!capShare(CurrentSpeed(), m_Topspeed, r)) return;
    const float f = 1.0f / static_cast<float>(NoOfGears);
    const float down = f * static_cast<float>(m_GearNum);
    const float up = f * static_cast<float>(m_GearNum + 1);
    // Shifts at most one gear per call and keeps the gear between 0 and NoOfGears - 1. With 5
    // gears, gear 1 goes up above a share of 0.4 and down below 0.2; exactly on a limit it holds.
    if (m_GearNum > 0 && r < down)
        --m_GearNum;
    else if (r > up && m_GearNum < NoOfGears - 1)
        ++m_GearNum;
}

void CarController::AddDownForce() {
    RigidBody* body = bodyOfWheel0();
    if (!body) return;
    // The push follows the car's own down direction and grows with speed, so it is zero at rest
    // and presses into a slope rather than straight down.
    body->addForce(-transform().up() * m_Downforce * body->velocity().length());
}

void CarController::TractionControl() {
    auto adjustWheel = [&](std::size_t i) {
        if (i >= m_WheelColliders.size() || !m_WheelColliders[i]) return;
        WheelHit hit;
        m_WheelColliders[i]->getGroundHit(hit);
        // The wheels share one torque value, so it is adjusted once per driven wheel: four times a
        // call in four-wheel drive, otherwise twice.
        AdjustTorque(hit.forwardSlip);
    };
    switch (m_CarDriveType) {
        case CarDriveType::FourWheelDrive:
            for (std::size_t i = 0; i < 4; ++i) adjustWheel(i);
            break;
        case CarDriveType::BackWheelDrive:
            adjustWheel(2);
            adjustWheel(3);
            break;
        case CarDriveType::FrontWheelDrive:
            adjustWheel(0);
            adjustWheel(1);
            break;
    }
}

void CarController::AdjustTorque(float forwardSlip) {
    // Zero is tested before the subtraction, so the torque can end slightly negative. With a
    // setting of 0.5 a slipping wheel takes 2 to -3, and the next adjustment adds 5 even if the
    // wheel still slips.
    if (forwardSlip >= m_SlipLimit && m_CurrentTorque >= 0) {
        m_CurrentTorque -= 10 * m_TractionControl;
    } else {
        m_CurrentTorque += 10 * m_TractionControl;
        if (m_CurrentTorque > m_FullTorqueOverAllWheels) m_CurrentTorque = m_FullTorqueOverAllWheels;
    }
}

}  // namespace mh
