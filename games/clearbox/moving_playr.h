#pragma once
// Gives its object a body of mass 10, lowers the world's gravity to
// (0, -2, 0), and then puts the body to sleep and wakes it in turn, about
// once a second, beginning with sleep. The gravity is process-wide: it
// stays after this scene, so every scene with physics states its own.
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"

namespace mh {

template <class C>
class TypeInfo;

class MovingPlayr final : public Component {  // plain spelling: MovingPlayer
public:
    static void describe(TypeInfo<MovingPlayr>& t);

    static constexpr float kMass = 10;
    static constexpr Vec3 kGravity{0, -2, 0};
    static constexpr float kSwitchTime = 1;

    bool sleepingNow() const { return sleeping; }

private:
    void onStart() override;
    void onFrame() override;

    float fallTime = 0;
    Ref<RigidBody> rbGO;
    bool sleeping = false;
};

}  // namespace mh
