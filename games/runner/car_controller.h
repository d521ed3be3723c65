#pragma once
// The vehicle controller of the car runner (also driven by the traffic run):
// torque over the driven wheels, brake and reverse, steer helper, downforce,
// traction trim, gears and revs, and the one process-wide speed cap that
// every car shares and the level managers show.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/type_info_fwd.h"
#include "engine/physics/physics.h"

namespace mh {

enum class CarDriveType { FrontWheelDrive = 0, BackWheelDrive = 1, FourWheelDrive = 2 };
enum class SpeedType { MPH = 0, KPH = 1 };

class CarController final : public Component {
public:
    static void describe(TypeInfo<CarController>& t);

    static constexpr float kMph = 2.23693633f;
    static constexpr float kKph = 3.6f;

    // The cap shared by every car: each car's start sets it to its own
    // maximum; it climbs while the accelerator is fully down and falls while
    // it is up. It outlives scene loads on purpose.
    static inline float m_Topspeed = 0;
    static inline int NoOfGears = 5;
    // Raised after every drive step of any car.
    static inline Event OnSpeed;

    // One drive step; CarUserControl calls it once per physics step.
    void Move(float steering, float accel, float footbrake, float handbrake);

    float CurrentSteerAngle() const { return m_SteerAngle; }
    // Always miles per hour, whatever m_SpeedType says.
    float CurrentSpeed() const;
    float MaxSpeed() const { return m_Topspeed; }

    bool Skidding = false;
    float BrakeInput = 0;
    float Revs = 0;
    float AccelInput = 0;

    int gear() const { return m_GearNum; }
    float currentTorque() const { return m_CurrentTorque; }
    bool handbrakeOn() const { return braketorque; }

    // Scene data (public for the tests and the traffic run's tuning).
    CarDriveType m_CarDriveType = CarDriveType::FourWheelDrive;
    std::vector<Ref<WheelCollider>> m_WheelColliders;
    std::vector<Ref<SceneObject>> m_WheelMeshes;
    Vec3 m_CentreOfMassOffset;
    float m_MaximumSteerAngle = 25;
    float m_SteerHelper = 0.644f;
    float m_TractionControl = 1;
    float m_FullTorqueOverAllWheels = 2500;
    float m_ReverseTorque = 500;
    float m_MaxHandbrakeTorque = 0;
    float m_Downforce = 100;
    SpeedType m_SpeedType = SpeedType::MPH;
    float MaxCarSpeed = 30;
    float m_RevRangeBoundary = 1;
    float m_SlipLimit = 0.3f;
    float m_BrakeTorque = 20000;

private:
    void onStart() override;

    void SteerHelper();
    void ApplyDrive(float accel, float footbrake);
    void CapSpeed();
    void CalculateRevs();
    void GearChanging();
    void AddDownForce();
    void TractionControl();
    void AdjustTorque(float forwardSlip);
    RigidBody* bodyOfWheel0() const;

    std::vector<Quat> m_WheelMeshLocalRotations;
    Vec3 m_Prevpos, m_Pos;
    float m_SteerAngle = 0;
    int m_GearNum = 0;
    float m_GearFactor = 0;
    float m_OldRotation = 0;
    float m_CurrentTorque = 0;
    Ref<RigidBody> m_Rigidbody;
    bool braketorque = false;
};

}  // namespace mh
