#pragma once
// The loader's rest test: PlayerPokoi is set in every physics step in which
// the loader's body stands still while the level's outcome is still open.
#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"

namespace mh {

template <class C>
class TypeInfo;

class LoaderPlayer final : public Component {
public:
    static void describe(TypeInfo<LoaderPlayer>& t);

    // The engine's approximate equality of a vector with zero, on the squared length.
    static constexpr float kRestSqrSpeed = 9.99999944e-11f;
    static bool atRest(Vec3 velocity) { return velocity.sqrLength() < kRestSqrSpeed; }

    static inline bool PlayerPokoi = false;  // pokoi: at rest

private:
    void onWake() override;
    void onPhysicsStep() override;

    Ref<RigidBody> rbGO;
};

}  // namespace mh
