// The box-clearing levels as `minihaul levels` plays them: idle taps
// nothing; naive taps boxes (or anywhere) at random; the expert replays the
// solver's recorded win. The loader touching the road or leaving the safe
// zone loses the level; one fallen below the road never comes to rest, a dead end.
#include <string>
#include <vector>

#include "bots/level_players.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/clearbox/clear_box.h"
#include "games/clearbox/clearbox_bot.h"
#include "games/clearbox/level_controller.h"
#include "games/clearbox/loader_contact.h"
#include "games/clearbox/loader_player.h"
#include "games/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kBound = 60;

std::vector<Vec2> boxes(Harness& h) {
    std::vector<Vec2> points;
    for (SceneObject* o : h.scene().findAllByTag(clearBox::kTag)) {
        Vec2 at;
        if (o->activeInHierarchy() && !o->destroyRequested() && onScreen(o->transform().position(), at))
            points.push_back(at);
    }
    return points;
}

// How far below the road's surface a loader is out of the world: well past
// anything a loss would catch on the way down.
constexpr float kFallenBelowRoad = 20;

// The loader fallen below the road never comes to rest, so the level is
// never decided.
std::string fellThrough(Harness& h) {
    const SceneObject* road = nullptr;
    const SceneObject* loader = nullptr;
    h.scene().forEachObject([&](SceneObject& o) {
        if (!road && o.getComponent<Doroga>()) road = &o;
        if (!loader && o.getComponent<LoaderPlayer>()) loader = &o;
    });
    if (!road || !loader) return {};
    const Collider* ground = road->getComponent<Collider>();
    const float surface = ground ? ground->bounds().max().y : road->transform().position().y;
    if (loader->transform().position().y > surface - kFallenBelowRoad) return {};
    return "the loader fell below the road and never comes to rest";
}

LevelRun replayWin(Harness& h, int level) {
    std::string error;
    for (const ClearBoxRecord& r : readClearBoxOrders(error)) {
        if (r.level != level || r.outcome != ClearBoxOutcome::Won) continue;
        const ClearBoxRun run = playClearBoxOrder(h, level, r.order);
        return {.decided = run.outcome != ClearBoxOutcome::Open,
                .won = run.outcome == ClearBoxOutcome::Won,
                .actions = static_cast<int>(run.taps.size()),
                .seconds = run.seconds,
                .problem = run.problem};
    }
    return {.problem = error.empty() ? "no recorded win for this level" : error};
}

LevelRun playClearBox(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player == LevelPlayer::Expert) return replayWin(h, level);
    const LevelScene scene{.scene = "Game5_ClearBox",
                           .levelKey = std::string(keys::Game5ClearBox),
                           .hand = NaiveHand::Taps,
                           .bound = kBound,
                           .targets = boxes,
                           .deadEnd = fellThrough};
    return playLevelAs(h, scene, player, level, seed);
}

}  // namespace

MH_DECLARE_LEVELS(clearbox) {
    registry.addLevels("clearbox", {.name = "clearbox",
                                    .first = 1,
                                    .last = LevelController::kLastLevel,
                                    .bound = kBound,
                                    .curve = LevelCurve::NaiveShare,
                                    .play = playClearBox});
}

}  // namespace mh
