#pragma once
// The runner's one-button rider: holding the screen pushes the car forward
// (or, set as airborne, spins it nose up). It keeps the car on the centre
// line, puts it back on the track when it falls off or turns round, and
// tells the level manager about the finish, contact boxes and coins.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/type_info_fwd.h"
#include "engine/data/scene_data.h"
#include "engine/physics/physics.h"

namespace mh {

class TouchHoldAccelerate final : public Component {
public:
    static void describe(TypeInfo<TouchHoldAccelerate>& t);

    static inline Event OnGameOver;     // the finish was reached: the level is won
    static inline Event OnGameRestart;  // a contact box was touched: the level is lost
    static inline Event OnCoin;
    static inline Event OnRespawn;  // the car was put back on the road (a fall, or turned round)

    // Where the car faces about world up, in degrees in (-180, 180]: 0 down
    // the track (+z), positive to the right, so 350 degrees reads -10.
    float heading() const;

    // Respawn: the first of ten downward rays, stepping towards -x from the
    // fall point at the start line's z, that hits ground without a trap.
    void ReGeneration(SceneObject* _gameobject);

    bool isGrounded = true;
    float deadHeight = -5;

    // Why the last put-back ran: the fall below deadHeight, the car facing
    // backwards, or the missing flip detector at start.
    enum class RespawnCause { None, Start, Fall, Backward };
    RespawnCause lastRespawnCause() const { return cause_; }

    Vec3 startPosition() const { return startPos; }
    Vec3 fallPosition() const { return endPos; }
    bool holding() const { return move; }

private:
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(Collider& other) override;
    void CarControl();
    void keepOnCentreLine();

    bool move = false;
    bool isRespawn = false;
    Ref<RigidBody> rb;
    Ref<SceneObject> flipDecetor;  // plain spelling: flipDetector
    Vec3 startPos;
    Vec3 endPos;
    float speed = 20;
    float rotationSpeed = 2;
    RaycastHit hit;
    float maxDist = 100;
    Template _destroyCoinEffect;
    RespawnCause cause_ = RespawnCause::None;
};

}  // namespace mh
