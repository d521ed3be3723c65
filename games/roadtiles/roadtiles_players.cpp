// The road-tile levels as `minihaul levels` plays them: idle turns no
// tile; naive taps tiles (or anywhere) at random; the expert is the
// road-tile bot. Nothing loses a level, but a second road is a dead end: a
// chain of tiles other than the route that can be turned to join depot and
// flag looks finished on screen and the truck never drives it. Random taps
// find such a chain only by luck, so the naive player's reach (every turn
// of every tile) is searched instead, by the content check's own search.
#include <string>
#include <vector>

#include "bots/level_players.h"
#include "engine/core/scene.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/roadtiles/one_road.h"
#include "games/roadtiles/road_rotation.h"
#include "games/roadtiles/roadtiles.h"
#include "games/roadtiles/roadtiles_bot.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kBound = 90;  // the longest drive and a round of taps

// Every tile a player can turn, route or not: they look alike.
std::vector<Vec2> tiles(Harness& h) {
    std::vector<Vec2> points;
    h.scene().forEachObject([&](SceneObject& o) {
        Vec2 at;
        if (o.activeInHierarchy() && o.getComponent<RoadTile>() && onScreen(o.transform().position(), at))
            points.push_back(at);
    });
    return points;
}

std::string secondRoad(Harness& h) {
    const std::vector<std::string> chain = findSecondRoad(h.scene());
    if (chain.empty()) return {};
    std::string text = "a second road joins depot and flag through";
    for (const std::string& n : chain) text += " " + n;
    return text + ": turned so, it looks finished and nothing drives it";
}

LevelRun playRoadTiles(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = std::string(kRoadTilesScene),
                               .levelKey = std::string(keys::Game4Petnashki),
                               .hand = NaiveHand::Taps,
                               .bound = kBound,
                               .targets = tiles,
                               .deadEnd = secondRoad};
        return playLevelAs(h, scene, player, level, seed);
    }
    const RoadTilesBotLevel r = playRoadTilesLevel(h, level);
    return {.decided = r.won, .won = r.won, .actions = r.taps, .seconds = r.seconds, .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(roadtiles) {
    registry.addLevels("roadtiles", {.name = "roadtiles",
                                     .first = 1,
                                     .last = kRoadTilesLastLevel,
                                     .canLose = false,
                                     .bound = kBound,
                                     .curve = LevelCurve::ExpertTime,
                                     .play = playRoadTiles});
}

}  // namespace mh
