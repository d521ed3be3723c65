/*
 * Each physics step moves the car towards its current waypoint, then reads the pedal, then tests
 * for arrival and asks the path for the next target. onStart finds the path and parks the car with
 * stopGame set; the level manager's OnStartGame event reaches StarMoveCar, which clears the flag,
 * and hitting an obstacle or the finish sets it again. The flag is static and is also read by the
 * crossing cars and the spinning objects, so halting this car halts them too.
 */
#include "games/traffic/move_player_traffic.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "games/traffic/finish_game5_traffic.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/waypoint_path.h"
#include "games/traffic/waypoints_player.h"
#include "shell/sound_manager.h"

namespace mh {

void MovePlayerTraffic::describe(TypeInfo<MovePlayerTraffic>& t) {
    t.field("moveSpeedPlayer", &MovePlayerTraffic::moveSpeedPlayer);
    t.field("speedRotationPlayer", &MovePlayerTraffic::speedRotationPlayer);
    t.field("distanceThreshold", &MovePlayerTraffic::distanceThreshold, Sign::NotNegative);
    t.field("tailLightL", &MovePlayerTraffic::tailLightL);
    t.field("tailLightR", &MovePlayerTraffic::tailLightR);
    t.method("StarMoveCar", &MovePlayerTraffic::StarMoveCar);
}

void MovePlayerTraffic::onEnable() {
    GameManagerGame5Traffic::OnStartGame.subscribe(this, &MovePlayerTraffic::StarMoveCar);
}

void MovePlayerTraffic::onDisable() {
    GameManagerGame5Traffic::OnStartGame.unsubscribe(this, &MovePlayerTraffic::StarMoveCar);
}

void MovePlayerTraffic::onStart() {
    waypoints = findByName("WaypointsPathPlayer");
    path_ = waypoints ? waypoints->getComponent<WaypointsPlayer>() : nullptr;
    if (!path_) Log::debug("There is no WaypointsPathPlayer with a WaypointsPlayer: the car stays put.");
    currentWaypoint = path_ ? path_->GetNextWaypoint(nullptr) : nullptr;
    if (currentWaypoint)
        turnTowards(transform(), currentWaypoint->transform().position(), speedRotationPlayer, Time::deltaTime());
    // Start overwrites the registered field, so a speed given in the data does not last beyond
    // this point.
    moveSpeedPlayer = kDriveSpeed;
    stopGame = true;
    setTailLights(false);
}

void MovePlayerTraffic::StarMoveCar() {
    setTailLights(true);
    stopGame = false;
}

void MovePlayerTraffic::onPhysicsStep() {
    if (stopGame || !currentWaypoint) return;
    const float dt = Time::deltaTime();
    driveTowards(transform(), currentWaypoint->transform().position(), moveSpeedPlayer, speedRotationPlayer, dt);
    readPedal();
    // With a speed of 15 and a step of 0.02 s the car covers 0.3 units, more than the default
    // threshold of 0.1, yet it cannot jump past a waypoint because driveTowards lands on it. The
    // test is strict, so arrival needs a threshold above zero.
    if (distance(transform().position(), currentWaypoint->transform().position()) < distanceThreshold) {
        // Reaching the last child makes child 0 the target again. On a path of five, arriving at
        // child 4 records index 4, which equals 5 - 1.
        currentWaypoint = path_->GetNextWaypoint(currentWaypoint.get());
        // The last child: a stop of one step, since the pedal sets the speed again in the next.
        if (WaypointsPlayer::indexWaypoint == WaypointsPlayer::countWaypoint - 1) moveSpeedPlayer = 0;
    }
}

// The speed set here is the next step's. The brake squeal belongs to the
// frame in which the finger landed, so it sounds in that frame's steps only.
void MovePlayerTraffic::readPedal() {
    if (Input::pointerHeld()) {
        moveSpeedPlayer = 0;
        setTailLights(false);
        if (Input::pointerPressed()) SoundManager::play(FxTypes::CARBREAK);
    } else {
        moveSpeedPlayer = kDriveSpeed;
        setTailLights(true);
    }
}

void MovePlayerTraffic::setTailLights(bool shown) {
    if (tailLightL) tailLightL->setActive(shown);
    if (tailLightR) tailLightR->setActive(shown);
}

// Three independent tests, also after the run has ended.
void MovePlayerTraffic::onTriggerEnter(Collider& other) {
    SceneObject& o = other.object();
    if (o.compareTag("Obstacles")) {
        OnGameRestart.raise();
        stopGame = true;
    }
    // The finish is recognised by its component, while obstacles and coins are recognised by tag.
    if (auto* finish = o.getComponent<FinishGame5Traffic>()) {
        finish->ExplodeFinish();
        OnGameOver.raise();
        stopGame = true;
    }
    if (o.compareTag("Coin")) {
        OnCoin.raise();
        destroy(&o);
    }
}

}  // namespace mh
