// The parking levels as `minihaul levels` plays them: idle draws nothing;
// naive drags from a truck (or anywhere) to a spot (or anywhere); the expert is
// the parking bot. A truck that hits something loses the level.
#include <string>
#include <vector>

#include "bots/level_players.h"
#include "engine/core/scene.h"
#include "engine/runtime/harness.h"
#include "games/parking/car_object.h"
#include "games/parking/park_truck.h"
#include "games/parking/parking.h"
#include "games/parking/parking_bot.h"
#include "games/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kBound = 60;

template <class T>
std::vector<Vec2> onScreenWith(Harness& h) {
    std::vector<Vec2> points;
    h.scene().forEachObject([&](SceneObject& o) {
        Vec2 at;
        if (o.activeInHierarchy() && o.getComponent<T>() && onScreen(o.transform().position(), at))
            points.push_back(at);
    });
    return points;
}

// A drag starts on a truck (a press anywhere else draws nothing) and ends on a spot.
std::vector<Vec2> trucks(Harness& h) {
    return onScreenWith<CarObject>(h);
}
std::vector<Vec2> spots(Harness& h) {
    return onScreenWith<ParkTruck>(h);
}

LevelRun playParking(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) {
        const LevelScene scene{.scene = std::string(kParkingScene),
                               .levelKey = std::string(keys::Game11DrawDrive),
                               .hand = NaiveHand::Drags,
                               .bound = kBound,
                               .targets = trucks,
                               .dropTargets = spots};
        return playLevelAs(h, scene, player, level, seed);
    }
    const ParkingBotLevel r = playParkingLevel(h, level);
    return {.decided = panelOutcome(h) != 0,
            .won = r.won,
            .actions = r.trucks,  // one path drawn a truck
            .seconds = r.seconds,
            .problem = r.problem};
}

}  // namespace

MH_DECLARE_LEVELS(parking) {
    registry.addLevels("parking", {.name = "parking",
                                   .first = 1,
                                   .last = kParkingLastLevel,
                                   .bound = kBound,
                                   .curve = LevelCurve::ExpertActions,
                                   .play = playParking});
}

}  // namespace mh
