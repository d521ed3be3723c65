#pragma once
// The player's ship: the on-screen joystick's horizontal value steers it
// sideways inside the play field, it rolls with its sideways speed, and it
// fires a volley (one bolt per muzzle) while "Fire1" is held, at most one
// volley per `fireRate` seconds.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"
#include "engine/ui/joystick.h"
#include "games/shooter/done_boundary.h"

namespace mh {

template <class C>
class TypeInfo;
class RigidBody;

class Done_PlayerController final : public Component {
public:
    static void describe(TypeInfo<Done_PlayerController>& t);

    const Done_Boundary& field() const { return boundary; }
    float speedAtFullStick() const { return speed; }

private:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;

    float speed = 0;
    float tilt = 0;
    Done_Boundary boundary;
    Ref<Joystick> joystickPlayer;
    Template shot;
    std::vector<Ref<SceneObject>> shotSpawn;
    float fireRate = 0;
    Ref<RigidBody> rbPlayer;
    float nextFire = 0;
};

}  // namespace mh
