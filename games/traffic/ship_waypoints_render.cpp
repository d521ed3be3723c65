/*
 * Turns the run's events into a repeating timer on the lane object. OnStartGame starts the timer,
 * and either ending event of the player's car cancels it. Each tick creates one ship at the lane
 * object's position and hands it this object as its lane.
 */
#include "games/traffic/ship_waypoints_render.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/registry.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/move_player_traffic.h"
#include "games/traffic/move_ship_traffic.h"

namespace mh {

void ShipWaypointsRender::describe(TypeInfo<ShipWaypointsRender>& t) {
    t.field("_obstacle", &ShipWaypointsRender::_obstacle);
    t.field("_timeStart", &ShipWaypointsRender::_timeStart);
    t.field("_timeRendering", &ShipWaypointsRender::_timeRendering);
    t.method("StartRendering", &ShipWaypointsRender::StartRendering);
    t.method("StopRendering", &ShipWaypointsRender::StopRendering);
    t.method("RenderingObstacle", &ShipWaypointsRender::RenderingObstacle);
}

void ShipWaypointsRender::onEnable() {
    GameManagerGame5Traffic::OnStartGame.subscribe(this, &ShipWaypointsRender::StartRendering);
    MovePlayerTraffic::OnGameOver.subscribe(this, &ShipWaypointsRender::StopRendering);
    MovePlayerTraffic::OnGameRestart.subscribe(this, &ShipWaypointsRender::StopRendering);
}

void ShipWaypointsRender::onDisable() {
    GameManagerGame5Traffic::OnStartGame.unsubscribe(this, &ShipWaypointsRender::StartRendering);
    MovePlayerTraffic::OnGameOver.unsubscribe(this, &ShipWaypointsRender::StopRendering);
    MovePlayerTraffic::OnGameRestart.unsubscribe(this, &ShipWaypointsRender::StopRendering);
}

void ShipWaypointsRender::StartRendering() {
    // The timer finds its method by name, so this string has to match the entry in describe and
    // the one in StopRendering. With a start of 2 and an interval of 5, ships come at 2, 7 and 12
    // seconds.
    invokeRepeating(this, "RenderingObstacle", _timeStart, _timeRendering);
}

// Ships already out keep sailing.
void ShipWaypointsRender::StopRendering() {
    cancelInvoke(this, "RenderingObstacle");
}

void ShipWaypointsRender::RenderingObstacle() {
    // An empty table has no ship to pick: say so rather than read past it.
    if (_obstacle.empty()) {
        Log::debug("Ship lane " + name() + " has no ship templates.");
        return;
    }
    // The size is the exclusive upper bound: three templates give index 0, 1 or 2.
    const Template& ship = _obstacle[static_cast<std::size_t>(Random::range(0, static_cast<int>(_obstacle.size())))];
    // An empty slot uses up its tick without a ship, and lastShip() keeps its earlier value.
    if (!ship) return;
    _obstacleObject = instantiate(ship, transform().position(), Quat::identity());
    // The lane must be assigned here, before the ship's onStart looks for its Waypoints.
    if (auto* mover = _obstacleObject ? _obstacleObject->getComponent<MoveShipTraffic>() : nullptr)
        mover->waypoints = &object();
}

}  // namespace mh
