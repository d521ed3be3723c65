#pragma once
// The player's car: it drives itself along "WaypointsPathPlayer"; holding
// the screen brakes it to a standstill, letting go drives on. It owns the
// run's stop flag and tells the level manager about obstacles (the level
// is lost), the finish (won, although the event is named game over) and
// coins.
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace mh {

template <class T>
class TypeInfo;
class WaypointsPlayer;

class MovePlayerTraffic final : public Component {
public:
    static void describe(TypeInfo<MovePlayerTraffic>& t);

    static constexpr float kDriveSpeed = 15;

    // True while the run is halted: before the tap, after a crash or the finish.
    static inline bool stopGame = false;
    static inline Event OnGameOver;     // the finish was reached: the level is won
    static inline Event OnGameRestart;  // an obstacle was touched: the level is lost
    static inline Event OnCoin;

    float speed() const { return moveSpeedPlayer; }
    const SceneObject* target() const { return currentWaypoint.get(); }

private:
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onPhysicsStep() override;
    void onTriggerEnter(Collider& other) override;

    void StarMoveCar();  // plain spelling: StartMoveCar
    void readPedal();
    void setTailLights(bool shown);

    Ref<SceneObject> waypoints;
    float moveSpeedPlayer = 15;
    float speedRotationPlayer = 15;
    float distanceThreshold = 0.1f;
    Ref<SceneObject> tailLightL, tailLightR;
    Ref<SceneObject> currentWaypoint;
    Ref<WaypointsPlayer> path_;
};

}  // namespace mh
