#include "games/runner/runner_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "bots/level_loop.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/runner/car_controller.h"
#include "games/runner/rotator_object.h"
#include "games/runner/tile_generator.h"
#include "games/runner/touch_hold_accelerate.h"

namespace mh {

namespace {

int finishes = 0;
int contacts = 0;
int coinsTaken = 0;
void countFinish() {
    ++finishes;
}
void countContact() {
    ++contacts;
}
void countCoin() {
    ++coinsTaken;
}
int falls = 0, turnedRound = 0, otherRespawns = 0;
void countRespawn() {
    const SceneObject* car = findByTag("Player");
    const TouchHoldAccelerate* rider = car ? car->getComponent<TouchHoldAccelerate>() : nullptr;
    const auto cause = rider ? rider->lastRespawnCause() : TouchHoldAccelerate::RespawnCause::None;
    if (cause == TouchHoldAccelerate::RespawnCause::Fall)
        ++falls;
    else if (cause == TouchHoldAccelerate::RespawnCause::Backward)
        ++turnedRound;
    else
        ++otherRespawns;
}

constexpr double kMostSeconds = 20;  // a track takes a player no longer than this

constexpr float kLookAhead = 3.0f;  // seconds of the future the bot checks
constexpr float kSample = 0.02f;
constexpr float kHoldAccel = 35;     // what holding gives, a little under the rider's push
constexpr float kHalfWidth = 1.5f;   // the car's half width and more
constexpr float kHalfLength = 2.8f;  // the longest car's half length and more
constexpr float kTop = 2.2f;

// A spinning contact box as seen now: sample points of its box and the
// spinner that carries it.
// A turn keeps a point's distance from the pivot, give or take rounding.
constexpr float kSlack = 1e-3f;
float farthest(float r) { return r * (1 + 1e-5f) + kSlack; }

struct Hazard {
    std::vector<Vec3> points;  // world, now; only those that can ever meet the car (canMeet)
    std::vector<float> radius;  // each one's distance from the pivot
    Vec3 pivot;
    Quat spin;        // the spinner's world rotation now
    Vec3 rate;        // degrees per second about the spinner's own axes
    float reach = 0;  // the farthest point from the pivot
};

std::vector<Hazard> lookAtHazards(Scene& scene) {
    std::vector<Hazard> out;
    for (SceneObject* o : findAllByTag("ContactBox")) {
        const BoxCollider* box = o->getComponent<BoxCollider>();
        if (!box || !o->activeInHierarchy()) continue;
        Hazard hz;
        const RotatorObject* rotator = o->getComponentInParent<RotatorObject>();
        if (rotator) {
            hz.pivot = rotator->transform().position();
            hz.spin = rotator->transform().rotation();
            hz.rate = rotator->speedRotation * 100;
        } else {
            hz.pivot = o->transform().position();
        }
        // transformPoint's own sum, its three parts read once for all the points.
        const Vec3 at = o->transform().position();
        const QuatTurn turned(o->transform().rotation());
        const Vec3 scaled = o->transform().lossyScale();
        for (int i = 0; i <= 2; ++i)
            for (int j = 0; j <= 8; ++j)
                for (int k = 0; k <= 2; ++k) {
                    const Vec3 f{i / 2.0f - 0.5f, j / 8.0f - 0.5f, k / 2.0f - 0.5f};
                    const Vec3 local = box->center + scale(box->size, f);
                    const Vec3 world = at + turned(scale(scaled, local));
                    const float r = distance(world, hz.pivot);
                    hz.reach = std::max(hz.reach, r);
                    // However it turns, it stays within r of the pivot: one
                    // that is always beside the car or above it never meets it.
                    const float most = farthest(r);
                    if (hz.pivot.x - most >= kHalfWidth || hz.pivot.x + most <= -kHalfWidth || hz.pivot.y - most >= kTop)
                        continue;
                    hz.points.push_back(world);
                    hz.radius.push_back(r);
                }
        out.push_back(std::move(hz));
    }
    (void)scene;
    return out;
}

// Whether the car, moving along z as `zAt` says, meets a hazard within the look-ahead.
template <class ZAt>
bool meets(const std::vector<Hazard>& hazards, ZAt zAt) {
    for (const Hazard& hz : hazards) {
        for (float t = 0; t <= kLookAhead; t += kSample) {
            const float z = zAt(t);
            if (z + kHalfLength < hz.pivot.z - hz.reach || z - kHalfLength > hz.pivot.z + hz.reach) continue;
            const float along = std::fabs(hz.pivot.z - z);
            std::optional<QuatTurn> turn;
            for (std::size_t i = 0; i < hz.points.size(); ++i) {
                if (along - farthest(hz.radius[i]) >= kHalfLength) continue;  // too far ahead or behind, however it turns
                if (!turn) turn.emplace(hz.spin * Quat::fromEuler(hz.rate * t) * hz.spin.inverse());
                const Vec3& p = hz.points[i];
                const Vec3 q = hz.pivot + (*turn)(p - hz.pivot);
                if (std::fabs(q.x) < kHalfWidth && q.y < kTop && std::fabs(q.z - z) < kHalfLength) return true;
            }
        }
    }
    return false;
}

}  // namespace

RunnerBotTrack playRunnerTrack(Harness& h, std::uint64_t seed) {
    RunnerBotTrack r;
    r.seed = seed;
    finishes = contacts = coinsTaken = falls = turnedRound = otherRespawns = 0;
    TouchHoldAccelerate::OnRespawn.subscribe(&countRespawn);
    TouchHoldAccelerate::OnGameOver.subscribe(&countFinish);
    TouchHoldAccelerate::OnGameRestart.subscribe(&countContact);
    TouchHoldAccelerate::OnCoin.subscribe(&countCoin);
    Input::reset();
    Random::seed(seed);
    bool held = false;
    if (!h.loadScene("Game3Level")) {
        r.problem = "Game3Level did not load";
    } else {
        h.step(1);
        if (SceneObject* gen = h.find("TileGenerator"))
            if (auto* g = gen->getComponent<TileGeneratorGame3>()) r.tiles = g->tileCount();
        const double limit = 90;
        double t = 0;
        for (; t < limit && finishes == 0; t += h.frameTime()) {
            SceneObject* car = findByTag("Player");
            if (!car) {
                r.problem = "no car";
                break;
            }
            const RigidBody* body = car->getComponent<RigidBody>();
            const CarController* controller = car->getComponent<CarController>();
            const float z0 = car->transform().position().z;
            const float v0 = body ? std::max(0.0f, body->velocity().z) : 0;
            const float top = (controller ? controller->MaxCarSpeed : 30) / CarController::kMph + 1;
            const auto holding = [&](float s) {
                // Speed climbs to the top and stays; distance is the area under it.
                const float reach = std::max(0.0f, (top - v0) / kHoldAccel);
                if (s <= reach) return z0 + v0 * s + 0.5f * kHoldAccel * s * s;
                return z0 + v0 * reach + 0.5f * kHoldAccel * reach * reach + top * (s - reach);
            };
            const bool hold = !meets(lookAtHazards(h.scene()), holding);
            if (hold != held) {
                if (hold) {
                    Input::pushPointerDown(Input::screenSize() * 0.5f);
                } else {
                    Input::pushPointerUp();
                    ++r.releases;
                }
                held = hold;
            }
            h.step(1);
        }
        r.seconds = t;
        if (finishes == 0 && r.problem.empty()) r.problem = "no finish within 90 s";
    }
    if (held) Input::pushPointerUp();
    h.step(1);
    TouchHoldAccelerate::OnRespawn.unsubscribe(&countRespawn);
    TouchHoldAccelerate::OnGameOver.unsubscribe(&countFinish);
    TouchHoldAccelerate::OnGameRestart.unsubscribe(&countContact);
    TouchHoldAccelerate::OnCoin.unsubscribe(&countCoin);
    r.finished = finishes > 0;
    r.contactBoxes = contacts;
    r.coins = coinsTaken;
    r.falls = falls;
    r.turnedRound = turnedRound;
    r.otherRespawns = otherRespawns;
    if (r.finished && contacts > 0) r.problem = "touched a contact box";
    if (r.finished && otherRespawns > 0) r.problem = "put back for no fall and no backward heading";
    if (r.finished && r.seconds > kMostSeconds) r.problem = "took longer than 20 s";
    r.won = r.finished && r.problem.empty();
    return r;
}

int runRunnerBot(int level, Vec2 screen) {
    // Any seed is a track: --level N plays seed N.
    return playBotLevels({"runner", 1, 50, "", "tracks"}, level, screen, [](Harness& h, int seed) {
        const RunnerBotTrack r = playRunnerTrack(h, static_cast<std::uint64_t>(seed));
        std::printf("runner track %2d: %s  tiles %d  coins %2d  releases %2d  falls %d  turned %d  time %5.2f s%s%s\n",
                    seed, r.won ? "won " : "LOST", r.tiles, r.coins, r.releases, r.falls, r.turnedRound, r.seconds,
                    r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

MH_DECLARE_BOTS(runner) {
    registry.addBot("runner", {.name = "runner", .about = "the car runner: holds and lets go to reach every finish", .play = runRunnerBot});
}

}  // namespace mh
