#pragma once
// The runner car's engine: a looping source whose pitch follows the car's
// speed through the same gear model as the free-drive keyboard car (gears
// that shift with the speed measured against maxSpeed), and whose volume
// rises from idle with the revs, so driving is heard and standing is not loud.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/physics/physics.h"

namespace mh {

class RunnerEngineSound final : public Component {
public:
    static void describe(TypeInfo<RunnerEngineSound>& t);

    float engineRpm() const { return rpm_; }
    int gear() const { return gear_; }

    Ref<AudioSource> engineLoop;  // the car's looping motor source
    float gearLength = 3;
    float lowPitch = 1;
    float highPitch = 6;
    int numGears = 5;
    float maxSpeed = 40;  // speed × gearLength that counts as full revs
    float idleVolume = 0.3f;
    float driveVolume = 0.7f;

private:
    void onStart() override;
    void onFrame() override;

    Ref<RigidBody> body_;
    float rpm_ = 0;
    int gear_ = 1;
    float gearPerc_ = 0;
};

}  // namespace mh
