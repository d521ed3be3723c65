#pragma once
// The planet flyer: pushed forward along the track while the on-screen stick
// is off centre, climbing or sinking with the stick's vertical value between
// two heights. Flying through a coin, into an obstacle or into the finish
// box raises the events the level manager listens to; the first obstacle or
// finish ends the flight for good.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/physics/physics.h"
#include "engine/ui/joystick.h"

namespace mh {

template <class C>
class TypeInfo;

class Planeta_PlayerController final : public Component {  // planeta: planet
public:
    static void describe(TypeInfo<Planeta_PlayerController>& t);

    static inline Event OnGameOver;     // the finish box was reached: the level is won
    static inline Event OnGameRestart;  // an obstacle was hit: the level is lost
    static inline Event OnCoin;

    // Read by the content check and the bot; the scene data sets them.
    float climbSpeed() const { return speedY; }
    float forwardSpeed() const { return speedY * speedForward; }
    float lowest() const { return yMin; }
    float highest() const { return yMax; }
    const Joystick* joystick() const { return joystickPlayer.get(); }
    bool ended() const { return stopGame; }

private:
    void onStart() override;
    void onPhysicsStep() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(Collider& other) override;
    void Movement();
    void endFlight();

    float speedY = 0;
    float speedForward = 1;
    float tilt = 0;
    float yMin = 0;
    float yMax = 0;
    float zMin = 0;
    float zMax = 0;
    Ref<Joystick> joystickPlayer;
    Ref<SceneObject> tailLightL;
    Ref<SceneObject> tailLightR;
    bool stopGame = false;
    Ref<RigidBody> rbPlayer;
    float nextFire = 0;
    bool saidNoStick_ = false;
};

}  // namespace mh
