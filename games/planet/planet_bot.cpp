#include "games/planet/planet_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "bots/level_loop.h"
#include "bots/stick_finger.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui_rect.h"
#include "games/planet/planet_naive.h"
#include "games/planet/planeta_player_controller.h"
#include "games/registry.h"
#include "games/runner/tile_generator.h"
#include "shell/level_store.h"

namespace mh {

namespace {

int finishes = 0, crashes = 0, coinsTaken = 0;
void countFinish() {
    ++finishes;
}
void countCrash() {
    ++crashes;
}
void countCoin() {
    ++coinsTaken;
}

constexpr float kCell = 0.03f;        // height resolution of the plan
constexpr float kClearance = 0.2f;    // kept between the flyer and any obstacle
constexpr float kClimbShare = 0.75f;  // of the flyer's climb rate the plan uses; the rest is for catching up
constexpr float kLead = 0.06f;        // seconds ahead the steering aims

// An obstacle as the flyer meets it: its box in the y-z plane.
struct Block {
    float y0, y1, z0, z1;
};

struct Course {
    std::vector<Block> blocks;
    std::vector<Vec2> coins;  // (y, z)
    float finishZ = 0;
};

Course lookAtTrack(float radius) {
    Course c;
    for (SceneObject* o : findAllByTag("Obstacles"))
        for (Collider* col : o->getComponents<Collider>()) {
            const Bounds b = col->bounds();
            // The flyer keeps to x = 0: what stands beside the line is scenery.
            if (b.min().x > radius || b.max().x < -radius) continue;
            c.blocks.push_back({b.min().y, b.max().y, b.min().z, b.max().z});
        }
    for (SceneObject* o : findAllByTag("Coin"))
        c.coins.push_back({o->transform().position().y, o->transform().position().z});
    if (SceneObject* f = findByTag("FinishBox"))
        if (const Collider* col = f->getComponent<Collider>()) c.finishZ = col->bounds().min().z;
    return c;
}

// The blocks as one slice of the track at `z` sees them, each with its
// distance in z alone, nearest first. A block's distance from any (y, z)
// never falls below that: the square root of a larger sum is no smaller.
struct NearBlock {
    float alongZ;
    const Block* block;
};
std::vector<NearBlock> blocksByDistance(const Course& c, float z) {
    std::vector<NearBlock> near;
    near.reserve(c.blocks.size());
    for (const Block& b : c.blocks) {
        const float dz = std::max({0.0f, b.z0 - z, z - b.z1});
        near.push_back({std::sqrt(dz * dz), &b});
    }
    std::sort(near.begin(), near.end(), [](const NearBlock& a, const NearBlock& b) { return a.alongZ < b.alongZ; });
    return near;
}

// How far (y, z) is from the nearest obstacle, in the y-z plane: the blocks
// of blocksByDistance(z) are looked at until none left can be nearer.
float clearance(const std::vector<NearBlock>& near, float y, float z) {
    float best = std::numeric_limits<float>::infinity();
    for (const NearBlock& n : near) {
        if (n.alongZ >= best) break;
        const Block& b = *n.block;
        const float dy = std::max({0.0f, b.y0 - y, y - b.y1});
        const float dz = std::max({0.0f, b.z0 - z, z - b.z1});
        best = std::min(best, std::sqrt(dy * dy + dz * dz));
    }
    return best;
}

// The line to fly: one height per slice of `dz`, from the start to the
// finish, found by dynamic programming over the free cells.
std::vector<float> planLine(const Course& c, float z0, float y0, float dz, float yMin, float yMax, float climb,
                            float radius) {
    const int cells = static_cast<int>((yMax - yMin) / kCell) + 1;
    const int slices = static_cast<int>((c.finishZ - z0) / dz) + 2;
    const int reach = std::max(1, static_cast<int>(climb * kClimbShare / kCell));
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> cost(static_cast<std::size_t>(cells), inf), next(cost.size());
    std::vector<int> from(static_cast<std::size_t>(cells * slices), -1);
    const int start = std::clamp(static_cast<int>(std::lround((y0 - yMin) / kCell)), 0, cells - 1);
    cost[static_cast<std::size_t>(start)] = 0;
    for (int s = 1; s < slices; ++s) {
        const float z = z0 + s * dz;
        const std::vector<NearBlock> near = blocksByDistance(c, z);
        // The heights of the coins within this slice, in the course's order.
        std::vector<float> coinsHere;
        for (const Vec2& coin : c.coins)
            if (std::fabs(coin.y - z) < dz) coinsHere.push_back(coin.x);
        for (int i = 0; i < cells; ++i) {
            const float y = yMin + i * kCell;
            const float room = clearance(near, y, z) - radius;
            float best = inf;
            if (room > kClearance) {
                int arg = -1;
                for (int j = std::max(0, i - reach); j <= std::min(cells - 1, i + reach); ++j)
                    if (cost[static_cast<std::size_t>(j)] < best) best = cost[static_cast<std::size_t>(j)], arg = j;
                from[static_cast<std::size_t>(s * cells + i)] = arg;
                // Keep well away from rock; pick up coins on the way.
                float here = room < 1.2f ? (1.2f - room) * (1.2f - room) * 10 : 0;
                for (const float coinY : coinsHere)
                    if (std::fabs(coinY - y) < 0.4f) here -= 2;
                best += here + 0.001f * std::abs(i - (arg < 0 ? i : arg));
            }
            next[static_cast<std::size_t>(i)] = best;
        }
        cost.swap(next);
    }
    const auto end = std::min_element(cost.begin(), cost.end());
    if (*end == inf) return {};
    std::vector<float> line(static_cast<std::size_t>(slices));
    int i = static_cast<int>(end - cost.begin());
    for (int s = slices - 1; s >= 0; --s) {
        line[static_cast<std::size_t>(s)] = yMin + i * kCell;
        if (s > 0) i = from[static_cast<std::size_t>(s * cells + i)];
    }
    return line;
}

float lineAt(const std::vector<float>& line, float z0, float dz, float z) {
    const float f = std::clamp((z - z0) / dz, 0.0f, static_cast<float>(line.size() - 1));
    const std::size_t k = static_cast<std::size_t>(f);
    const std::size_t k1 = std::min(k + 1, line.size() - 1);
    return line[k] + (line[k1] - line[k]) * (f - static_cast<float>(k));
}

// The stick's vertical share `v` for the finger: never exactly centred
// while flying.
float offCentre(float v) {
    return std::fabs(v) < 1e-3f ? (v < 0 ? -1e-3f : 1e-3f) : v;
}

// The planner: looks at the whole track once and steers along its line.
class PlannedLine : public PlanetPilot {
public:
    std::string prepare(const SceneObject& flyerObject, const Planeta_PlayerController& flyer) override {
        const Collider* body = flyerObject.getComponent<Collider>();
        const float radius = body ? body->bounds().size.y / 2 : 0.5f;
        const Course course = lookAtTrack(radius);
        forward_ = flyer.forwardSpeed();
        climb_ = flyer.climbSpeed();
        dz_ = forward_ * 0.02f;
        z0_ = flyerObject.transform().position().z;
        line_ = planLine(course, z0_, flyerObject.transform().position().y, dz_, flyer.lowest(), flyer.highest(),
                         climb_ * 0.02f, radius);
        return line_.empty() ? "no way through" : "";
    }
    Vec2 steer(Vec3 p, double) override {
        const float target = lineAt(line_, z0_, dz_, p.z + forward_ * kLead);
        return {0, offCentre(std::clamp((target - p.y) / (climb_ * kLead), -1.0f, 1.0f))};
    }

private:
    std::vector<float> line_;
    float forward_ = 0, climb_ = 0, dz_ = 0, z0_ = 0;
};

}  // namespace

PlanetBotLevel flyLoadedLevel(Harness& h, PlanetPilot& pilot) {
    PlanetBotLevel r;
    finishes = crashes = coinsTaken = 0;
    Planeta_PlayerController::OnGameOver.subscribe(&countFinish);
    Planeta_PlayerController::OnGameRestart.subscribe(&countCrash);
    Planeta_PlayerController::OnCoin.subscribe(&countCoin);
    h.step(1);
    SceneObject* flyerObject = findByTag("Player");
    Planeta_PlayerController* flyer = flyerObject ? flyerObject->getComponent<Planeta_PlayerController>() : nullptr;
    if (!flyer || !flyer->joystick()) r.problem = "no flyer with a stick";
    if (SceneObject* gen = h.find("TileGenerator"))
        if (auto* g = gen->getComponent<TileGeneratorGame6Planet>()) r.tiles = g->tileCount();
    if (r.problem.empty()) {
        r.problem = pilot.prepare(*flyerObject, *flyer);
        StickFinger finger(*flyer->joystick());
        double t = 0;
        for (; r.problem.empty() && t < 60 && finishes + crashes == 0; t += h.frameTime()) {
            finger.push(pilot.steer(flyerObject->transform().position(), t));
            h.step(1);
        }
        r.seconds = t;
        finger.lift();
        h.step(1);
        if (r.problem.empty() && finishes + crashes == 0) r.problem = "no end within 60 s";
    }
    Planeta_PlayerController::OnGameOver.unsubscribe(&countFinish);
    Planeta_PlayerController::OnGameRestart.unsubscribe(&countCrash);
    Planeta_PlayerController::OnCoin.unsubscribe(&countCoin);
    r.finished = finishes > 0;
    r.crashed = crashes > 0;
    r.coins = coinsTaken;
    if (r.crashed && r.problem.empty()) r.problem = "hit an obstacle";
    r.won = r.finished && !r.crashed;
    return r;
}

PlanetBotLevel flyLoadedLevel(Harness& h) {
    PlannedLine bot;
    return flyLoadedLevel(h, bot);
}

PlanetBotLevel playPlanetLevel(Harness& h, int level, PlanetPilot& pilot) {
    // A fresh finger, on whatever screen the run uses.
    const Vec2 screen = Input::screenSize();
    Input::reset();
    Input::setScreenSize(screen);
    Random::seed(static_cast<std::uint64_t>(level));
    h.prefs().setInt(std::string(keys::Game6MovePlanet), level);
    PlanetBotLevel r;
    if (h.loadScene("Game6_MovePlanet"))
        r = flyLoadedLevel(h, pilot);
    else
        r.problem = "Game6_MovePlanet did not load";
    r.level = level;
    return r;
}

PlanetBotLevel playPlanetLevel(Harness& h, int level) {
    PlannedLine bot;
    return playPlanetLevel(h, level, bot);
}

int runPlanetBot(int level, Vec2 screen) {
    const int last = lastLevelOf(keys::Game6MovePlanet);
    const BotLevels levels{"planet", 1, last, "planet has levels 1-" + std::to_string(last)};
    return playBotLevels(levels, level, screen, [](Harness& h, int n) {
        const PlanetBotLevel r = playPlanetLevel(h, n);
        std::printf("planet level %3d: %s  tiles %d  coins %2d  time %5.2f s%s%s\n", n, r.won ? "won " : "LOST",
                    r.tiles, r.coins, r.seconds, r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

MH_DECLARE_BOTS(planet) {
    registry.addBot("planet", {.name = "planet", .about = "planet flight: steers every level through the rocks", .play = runPlanetBot});
    registry.addBot("planet", {.name = "planet-naive",
                               .about = "planet flight: a newcomer's random thumb, 20 flights a level (a measure)",
                               .play = runPlanetNaive,
                               .ciRuns = {}});
}

}  // namespace mh
