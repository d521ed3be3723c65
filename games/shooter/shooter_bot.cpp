#include "games/shooter/shooter_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "bots/level_loop.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"
#include "games/register.h"
#include "games/registry.h"
#include "games/shooter/done_destroy_by_contact.h"
#include "games/shooter/done_evasive_maneuver.h"
#include "games/shooter/done_game_controller.h"
#include "games/shooter/done_player_controller.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr const char* kScene = "Game2_SpaceShooter";
constexpr float kHorizon = 3.0f;    // seconds of the future the bot looks at
constexpr float kSample = 0.04f;
constexpr float kMargin = 0.3f;     // air the bot keeps between the ship and a hazard
constexpr float kBoltSpeed = 16;    // the player's bolt, as the template has it
constexpr float kMuzzleAhead = 0.6f;
constexpr float kWallRoom = 1.5f;   // how near the edge of the field the bot stays only when it must
constexpr float kWallCost = 2.0f;
constexpr int kSeeds = 20;
constexpr int kWaves = 3;
constexpr double kLongestRun = 600;  // game seconds: a run asked for more waves than anyone lives through

// A hazard as the bot sees it now.
struct Threat {
    float x = 0, z = 0, vx = 0, vz = 0;
    float halfX = 0, halfZ = 0;
    bool swerves = false;  // an enemy ship: it may change its sideways speed
    bool worthShooting = false;
};

// What the ship can do: where it is, how big, how fast, how far it may go.
struct Ship {
    float x = 0, z = 0, halfX = 0.5f, halfZ = 0.5f, speed = 9, xMin = -4, xMax = 4;
};

std::vector<Threat> lookAtThreats() {
    std::vector<Threat> out;
    // The first box read brings the world up to date; reading changes
    // nothing, so the rest are read as they stand.
    bool synced = false;
    for (SceneObject* o : findAllByTag("Enemy")) {
        const auto* contact = o->getComponent<Done_DestroyByContact>();
        const RigidBody* body = o->getComponent<RigidBody>();
        const Collider* collider = o->getComponent<Collider>();
        if (!contact || !body || !collider || o->destroyRequested()) continue;
        Threat t;
        const Vec3 p = o->transform().position();
        const Vec3 v = body->velocity();
        const Bounds b = synced ? collider->boundsAsSynced() : collider->bounds();
        synced = true;
        t.x = p.x;
        t.z = p.z;
        t.vx = v.x;
        t.vz = v.z;
        t.halfX = b.size.x / 2;
        t.halfZ = b.size.z / 2;
        t.swerves = o->getComponent<Done_EvasiveManeuver>() != nullptr;
        t.worthShooting = contact->points() > 0;
        out.push_back(t);
    }
    return out;
}

// Where the ship is `t` seconds after it heads for `goal` at full speed.
float shipAt(const Ship& ship, float goal, float t) {
    const float reach = ship.speed * 0.95f * t;
    return ship.x + std::clamp(goal - ship.x, -reach, reach);
}

// A hazard's pass by the ship's line over the horizon, sampled: what every
// goal weighs against, worked out once a frame.
struct Pass {
    struct Sample {
        float t, air, hx;
    };
    float halfX;
    std::vector<Sample> samples;
};

std::vector<Pass> passesOf(const Ship& ship, const std::vector<Threat>& threats) {
    std::vector<Pass> passes;
    for (const Threat& th : threats) {
        const float reachZ = th.halfZ + ship.halfZ + kMargin;
        if (th.vz > -0.1f && std::fabs(th.z - ship.z) > reachZ) continue;
        const float closing = std::max(-th.vz, 0.1f);
        const float tIn = std::max(0.0f, (th.z - ship.z - reachZ) / closing);
        const float tOut = (th.z - ship.z + reachZ) / closing;
        if (tOut < 0 || tIn > kHorizon) continue;
        Pass pass{th.halfX, {}};
        for (float t = tIn; t <= tOut; t += kSample) {
            // A swerving ship can be anywhere its swerve takes it; keep wider.
            const float air = kMargin + (th.swerves ? std::min(2.0f, 1.5f * t) : 0);
            pass.samples.push_back({t, air, std::clamp(th.x + th.vx * t, ship.xMin - 1, ship.xMax + 1)});
        }
        passes.push_back(std::move(pass));
    }
    return passes;
}

// How badly heading for `goal` runs into the hazards: a hit weighs ten times
// a close pass, and the sooner either comes the more it weighs.
float danger(const Ship& ship, const std::vector<Pass>& passes, float goal) {
    float total = 0;
    for (const Pass& pass : passes) {
        float worst = 0;
        for (const Pass::Sample& at : pass.samples) {
            const float gap = std::fabs(shipAt(ship, goal, at.t) - at.hx) - pass.halfX - ship.halfX;
            const float weight = gap < 0 ? 10.0f : gap < at.air ? 1 - gap / at.air : 0;
            worst = std::max(worst, weight / (at.t + 0.2f));
        }
        total += worst;
    }
    return total;
}

// The x that lines a bolt fired now up with the nearest hazard worth a shot.
bool aimPoint(const Ship& ship, const std::vector<Threat>& threats, float& aim) {
    float soonest = std::numeric_limits<float>::max();
    for (const Threat& th : threats) {
        if (!th.worthShooting || th.z < ship.z + 1.5f || th.z > 16) continue;
        const float meet = (th.z - ship.z - kMuzzleAhead) / (kBoltSpeed - th.vz);
        if (meet < soonest) {
            soonest = meet;
            aim = th.x + th.vx * meet;
        }
    }
    return soonest < std::numeric_limits<float>::max();
}

// The sideways goal while playing to live: the safest x, then the one under a target.
float dodgeAndAim(const Ship& ship, const std::vector<Threat>& threats) {
    float aim = 0;
    const bool hasAim = aimPoint(ship, threats, aim);
    const std::vector<Pass> passes = passesOf(ship, threats);
    float best = ship.x, bestCost = std::numeric_limits<float>::max();
    for (float goal = ship.xMin; goal <= ship.xMax + 1e-3f; goal += 0.15f) {
        float cost = danger(ship, passes, goal) * 100 + 0.05f * std::fabs(goal - ship.x);
        // Near a wall there is only one way out of aimed fire: keep room on both sides.
        cost += kWallCost * std::max(0.0f, std::fabs(goal) - (ship.xMax - kWallRoom));
        if (hasAim) cost += 0.3f * std::max(0.0f, std::fabs(goal - aim) - 0.3f);
        if (cost < bestCost) {
            bestCost = cost;
            best = goal;
        }
    }
    return best;
}

// The sideways goal once the run should end: into the hazard that arrives first.
float seekHit(const Ship& ship, const std::vector<Threat>& threats) {
    float goal = 0, soonest = std::numeric_limits<float>::max();
    for (const Threat& th : threats) {
        if (th.vz >= 0 || th.z < ship.z) continue;
        const float t = (th.z - ship.z) / -th.vz;
        if (t < soonest) {
            soonest = t;
            goal = th.x + th.vx * t;
        }
    }
    return std::clamp(goal, ship.xMin, ship.xMax);
}

Vec2 screenCentre(Harness& h, const char* path) {
    SceneObject* o = h.find(path);
    const UiRect* r = o ? o->getComponent<UiRect>() : nullptr;
    return r ? r->rect().center() : Input::screenSize() * 0.5f;
}

bool panelUp(Harness& h) {
    SceneObject* panel = h.find("Canvas/LevelRestart");
    return panel && panel->activeInHierarchy();
}

// The run itself, from the tap to the ship's death.
void fly(Harness& h, Done_GameController& controller, int wavesToSurvive, ShooterBotRun& r) {
    // Lives on until half a second into the wave after the last one asked
    // for, then has a minute to meet a hazard.
    std::optional<double> liveFor;
    Input::pushPointerDown(screenCentre(h, "Canvas/FireButton"));
    bool firing = true;
    double t = 0;
    for (; t < (liveFor ? *liveFor + 60 : kLongestRun); t += h.frameTime()) {
        if (!liveFor && controller.wavesBegun() > wavesToSurvive) liveFor = t + 0.5;
        while (static_cast<int>(r.waveStarts.size()) < controller.wavesBegun()) r.waveStarts.push_back(t);
        SceneObject* shipObject = findByTag("Player");
        if (!shipObject) break;
        const auto* pilot = shipObject->getComponent<Done_PlayerController>();
        Ship ship;
        ship.x = shipObject->transform().position().x;
        ship.z = shipObject->transform().position().z;
        ship.speed = pilot->speedAtFullStick();
        ship.xMin = pilot->field().xMin;
        ship.xMax = pilot->field().xMax;
        const std::vector<Threat> threats = lookAtThreats();
        const bool ending = liveFor && t >= *liveFor;
        if (ending && firing) {
            Input::pushPointerUp();  // stop shooting what it means to meet
            firing = false;
        }
        const float goal = ending ? seekHit(ship, threats) : dodgeAndAim(ship, threats);
        const float stick = std::clamp((goal - ship.x) / (ship.speed * 0.1f), -1.0f, 1.0f);
        Input::pushJoystick({std::fabs(stick) < 0.02f ? 0.0f : stick, 0});
        h.step(1);
    }
    r.seconds = t;
    r.died = findByTag("Player") == nullptr;
    if (firing) Input::pushPointerUp();
    Input::pushJoystick({0, 0});
    // The wave under way when the ship died is not survived.
    r.wavesSurvived = std::max(0, controller.wavesBegun() - 1);
    if (!r.died) r.problem = "the ship could not end its run";
}

// After the death: the panel, its label, the Restart press, the reload and the advert.
void finish(Harness& h, Done_GameController& controller, ShooterBotRun& r) {
    for (double t = 0; t < 30 && !panelUp(h); t += h.frameTime()) h.step(1);
    r.panelShown = panelUp(h);
    r.score = controller.currentScore();
    r.recordAfter = h.prefs().getInt(std::string(keys::HighScoreGame2));
    if (SceneObject* label = h.find("Canvas/LevelRestart/HighScoreText"))
        if (auto* text = label->getComponent<TextLabel>()) r.panelText = text->text();
    if (!r.panelShown) {
        if (r.problem.empty()) r.problem = "no restart panel";
        return;
    }
    const std::size_t loadsBefore = h.engine().loads().size();
    Input::pushTap(screenCentre(h, "Canvas/LevelRestart/Restart"));
    h.runFor(3);  // the reload, then the advert's load and show
    r.restarted = h.engine().loads().size() > loadsBefore && h.scene().name() == kScene;
    const nlohmann::json state = h.dump();
    bool requested = false, shown = false;
    for (const auto& ad : state["ads"]) {
        requested = requested || ad["event"] == "request";
        shown = shown || ad["event"] == "shown";
    }
    r.advertShown = requested && shown;
}

}  // namespace

namespace {

// Loads the scene into the fresh game `h` with "HighScoreGame2" at the run's
// record before, seeds the random numbers and taps the prompt; the
// controller, or null with the run's problem said.
Done_GameController* startRun(Harness& h, Vec2 screen, ShooterBotRun& r) {
    if (!h.ok()) {
        r.problem = h.error();
        return nullptr;
    }
    Input::setScreenSize(screen);
    h.prefs().setInt(std::string(keys::HighScoreGame2), r.recordBefore);
    Random::seed(r.seed);
    if (!h.loadScene(kScene)) {
        r.problem = std::string(kScene) + " did not load";
        return nullptr;
    }
    h.step(1);
    SceneObject* holder = findByTag("GameController");
    Done_GameController* controller = holder ? holder->getComponent<Done_GameController>() : nullptr;
    if (!controller) {
        r.problem = "no Done_GameController";
        return nullptr;
    }
    Input::pushTap(screenCentre(h, "Canvas/TapToStart/Tap"));
    h.step(1);
    return controller;
}

}  // namespace

ShooterBotRun playShooterRun(std::uint64_t seed, int recordBefore, int wavesToSurvive, Vec2 screen) {
    ShooterBotRun r;
    r.seed = seed;
    r.recordBefore = recordBefore;
    registerGameTypes();
    Input::reset();
    Harness h(botContent());
    if (Done_GameController* controller = startRun(h, screen, r)) {
        fly(h, *controller, wavesToSurvive, r);
        finish(h, *controller, r);
    }
    Input::reset();
    return r;
}

ShooterBotRun playShooterStandingStill(std::uint64_t seed, bool holdFire, double seconds) {
    ShooterBotRun r;
    r.seed = seed;
    registerGameTypes();
    Input::reset();
    Harness h(botContent());
    if (Done_GameController* controller = startRun(h, Input::defaultScreenSize(), r)) {
        if (holdFire) Input::pushPointerDown(screenCentre(h, "Canvas/FireButton"));
        double t = 0;
        for (; t < seconds && findByTag("Player"); t += h.frameTime()) h.step(1);
        r.seconds = t;
        r.died = findByTag("Player") == nullptr;
        r.wavesSurvived = std::max(0, controller->wavesBegun() - 1);
        r.score = controller->currentScore();
    }
    Input::reset();
    return r;
}

namespace {

bool runIsSound(const ShooterBotRun& r, int expectedRecord, std::string& why) {
    if (!r.problem.empty()) why = r.problem;
    else if (r.wavesSurvived < kWaves) why = "died in wave " + std::to_string(r.wavesSurvived + 1);
    else if (r.score <= 0) why = "scored nothing";
    else if (r.recordAfter != expectedRecord)
        why = "stored " + std::to_string(r.recordAfter) + ", expected " + std::to_string(expectedRecord);
    else if (r.panelText != "High Score: " + std::to_string(r.recordAfter)) why = "panel reads \"" + r.panelText + "\"";
    else if (!r.restarted) why = "Restart did not reload the scene";
    else if (!r.advertShown) why = "no advert requested and shown";
    return why.empty();
}

void print(const char* what, const ShooterBotRun& r, bool ok, const std::string& why) {
    std::printf("shooter seed %2llu %s: %s  waves %d  score %4d  record %4d -> %4d  time %6.2f s%s%s\n",
                static_cast<unsigned long long>(r.seed), what, ok ? "ok  " : "FAIL", r.wavesSurvived, r.score,
                r.recordBefore, r.recordAfter, r.seconds, why.empty() ? "" : "  - ", why.c_str());
}

}  // namespace

int runShooterBot(int level, Vec2 screen) {
    const int first = level == -1 ? 1 : level;
    const int last = level == -1 ? kSeeds : level;
    int played = 0, passed = 0;
    for (int seed = first; seed <= last; ++seed) {
        ++played;
        // A record of 0 is beaten by any score: the run stores its own.
        const ShooterBotRun beat = playShooterRun(static_cast<std::uint64_t>(seed), 0, kWaves, screen);
        std::string whyBeat, whyTie;
        const bool beatOk = runIsSound(beat, beat.score, whyBeat);
        print("beat", beat, beatOk, whyBeat);
        // The same start again scores the same: a tie leaves the record as it was.
        const ShooterBotRun tie = playShooterRun(static_cast<std::uint64_t>(seed), beat.score, kWaves, screen);
        bool tieOk = runIsSound(tie, beat.score, whyTie);
        if (tieOk && tie.score != beat.score) {
            whyTie = "the replay scored " + std::to_string(tie.score) + ", not " + std::to_string(beat.score);
            tieOk = false;
        }
        print("tie ", tie, tieOk, whyTie);
        if (beatOk && tieOk) ++passed;
    }
    std::printf("shooter: %d of %d seeds played through %d waves, scored, stored a beaten record and kept a tied one\n",
                passed, played, kWaves);
    return passed == played ? 0 : 1;
}

MH_DECLARE_BOTS(shooter) {
    registry.addBot("shooter", {.name = "shooter", .about = "the space shooter: plays three waves on many seeds and keeps the record", .play = runShooterBot});
}

}  // namespace mh
