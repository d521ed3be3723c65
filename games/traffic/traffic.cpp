/*
 * Ties the traffic run's component classes to the names they are registered under, and adds two
 * checks to the content validators. Both happen in one call, which the game module holds as its
 * registerTypes; the checks are only handed over here and get the content library and error list
 * as arguments.
 */
#include "games/traffic/traffic.h"

#include "engine/data/registry.h"
#include "games/traffic/camera_move.h"
#include "games/traffic/delete_object.h"
#include "games/traffic/finish_game5_traffic.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/level_generator_game5_traffic.h"
#include "games/traffic/line_rend.h"
#include "games/traffic/move_player_traffic.h"
#include "games/traffic/move_ship_traffic.h"
#include "games/traffic/rotation_center.h"
#include "games/traffic/rotator_object_game5_traffic.h"
#include "games/traffic/ship_waypoints_render.h"
#include "games/traffic/traffic_car.h"
#include "games/traffic/traffic_content_check.h"
#include "games/traffic/waypoints.h"
#include "games/traffic/waypoints_player.h"
#include "shell/content_checks.h"

namespace mh {

void registerTrafficTypes() {
    // Kept for the life of the process, so a second call returns at once and adds no type or check
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    registerType<WaypointsPlayer>("WaypointsPlayer");
    registerType<Waypoints>("Waypoints");
    registerType<MovePlayerTraffic>("MovePlayerTraffic");
    registerType<MoveShipTraffic>("MoveShipTraffic");
    registerType<ShipWaypointsRender>("ShipWaypointsRender");
    registerType<TrafficCar>("TrafficCar");
    registerType<GameManagerGame5Traffic>("GameManagerGame5Traffic");
    registerType<LevelGeneratorGame5Traffic>("LevelGeneratorGame5Traffic");
    registerType<FinishGame5Traffic>("FinishGame5Traffic");
    registerType<CameraMove>("CameraMove");
    registerType<DeleteObject>("DeleteObject");
    registerType<LineRend>("LineRend");
    registerType<RotationCenter>("RotationCenter");
    registerType<RotatorObjectGame5Traffic>("RotatorObjectGame5Traffic");
    ContentValidators::add("traffic levels", validateTrafficContent);
    ContentValidators::add("traffic loss reasons", [](ContentLibrary& content, std::vector<DataError>& errors) {
        // Both strings repeat names given elsewhere: the type's from its registration above, the
        // field's from the manager's describe(). Renaming either there means changing it here too.
        checkLossReasons(content, "GameManagerGame5Traffic", {"crashReason"}, errors);
    });
}

}  // namespace mh
