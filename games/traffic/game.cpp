// The traffic run: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/move_player_traffic.h"
#include "games/traffic/traffic.h"
#include "games/traffic/waypoints_player.h"

namespace mh {

MH_DECLARE_GAME(traffic) {
    GameModule& game = registry.game("traffic");
    game.about = "the traffic run: hold to stop for the crossing cars";
    game.registerTypes = registerTrafficTypes;
    game.resetForTests = [] {
        MovePlayerTraffic::OnGameOver.clear();
        MovePlayerTraffic::OnGameRestart.clear();
        MovePlayerTraffic::OnCoin.clear();
        GameManagerGame5Traffic::OnStartGame.clear();
        WaypointsPlayer::indexWaypoint = 0;
        WaypointsPlayer::countWaypoint = 0;
    };
    game.generators = {"tools/levelgen/traffic_levels.py"};
    // Mid-run: started by its tap-to-play control, the car on its way.
    game.screenshots.push_back({.name = "traffic",
                                .scene = "Game_5_TrafficRun",
                                .seconds = 1.6,
                                .playOptions = {"--set", "Game9TrafficRun=3"},
                                .timelineFile = "games/traffic/screenshot.timeline",
                                .checks = {"--min-buttons", "1", "--label", "Hold to stop"}});
}

}  // namespace mh
