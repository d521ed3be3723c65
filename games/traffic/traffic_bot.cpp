#include "games/traffic/traffic_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "bots/level_loop.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui_rect.h"
#include "games/registry.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/level_generator_game5_traffic.h"
#include "games/traffic/move_player_traffic.h"
#include "games/traffic/move_ship_traffic.h"
#include "games/traffic/rotation_center.h"
#include "games/traffic/rotator_object_game5_traffic.h"
#include "games/traffic/traffic_car.h"
#include "shell/level_store.h"

namespace mh {

namespace {

int finishes = 0;
int crashes = 0;
int coinsTaken = 0;
void countFinish() {
    ++finishes;
}
void countCrash() {
    ++crashes;
}
void countCoin() {
    ++coinsTaken;
}

constexpr float kStep = 0.02f;       // the scene's physics step
constexpr float kDriveAhead = 2.0f;  // seconds of driving looked at before driving on
constexpr float kHoldAhead = 1.6f;   // seconds a standing car must be safe for
constexpr int kBrakeLag = 2;         // steps the car still drives after the finger lands
constexpr int kLeastAdvance = 25;    // steps a waiting car must be able to drive before it lets go
constexpr float kMargin = 0.45f;     // added round every obstacle
constexpr float kHalfLength = 1.6f;  // the player's car
constexpr float kHalfWidth = 0.8f;
constexpr float kSeeFar = 45;  // obstacles farther than this cannot matter within the look-ahead

struct Pose {
    Vec3 position;
    Quat rotation;
};

// One obstacle box and how the thing that carries it moves.
struct Hazard {
    enum class Motion { Still, Straight, Lane, Orbit, Spin } motion = Motion::Still;
    Pose mover;        // the moving object now
    Vec3 relPosition;  // the collider's object in the mover's frame
    Quat relRotation;
    Vec3 center, half;        // the box, in the collider's object
    float speed = 0;          // Straight, Lane: units a second
    std::vector<Vec3> route;  // Lane: the waypoints still to sail
    Vec3 pivot;               // Orbit
    Vec3 spin;                // Spin: degrees a second about the mover's own axes
};

// Where the mover is after t seconds; nothing once a ship has left its lane.
std::optional<Pose> moverAt(const Hazard& hz, float t) {
    switch (hz.motion) {
        case Hazard::Motion::Still:
            return hz.mover;
        case Hazard::Motion::Straight:
            return Pose{hz.mover.position + hz.mover.rotation * Vec3::forward() * hz.speed * t, hz.mover.rotation};
        case Hazard::Motion::Orbit: {
            const Quat turn = Quat::angleAxis(RotationCenter::kDegreesPerSecond * t, Vec3::up());
            return Pose{hz.pivot + turn * (hz.mover.position - hz.pivot), turn * hz.mover.rotation};
        }
        case Hazard::Motion::Spin:
            return Pose{hz.mover.position, hz.mover.rotation * Quat::fromEuler(hz.spin * t)};
        case Hazard::Motion::Lane: {
            float left = hz.speed * t;
            Vec3 at = hz.mover.position;
            for (const Vec3& next : hz.route) {
                const float d = distance(at, next);
                if (d >= left) {
                    const Vec3 dir = (next - at).normalized();
                    return Pose{at + dir * left, dir.sqrLength() > 0 ? Quat::lookRotation(dir) : hz.mover.rotation};
                }
                left -= d;
                at = next;
            }
            return std::nullopt;  // removed at the lane's last child
        }
    }
    return hz.mover;
}

// A hazard's box at one step of the look-ahead. Every plan of a frame asks
// about the same steps, so each is worked out once a frame.
struct HazardAt {
    bool known = false;
    bool gone = false;  // a ship past its lane's end
    Vec3 position;      // the collider's object
    QuatTurn back{Quat::identity()};  // from the world into its frame
    Vec3 middle;        // the box's centre in the world
    Vec3 up;            // its frame's up, along which the test below ignores height
};

// Every footprint point lies within this of the footprint's middle.
constexpr float kCarReach = 1.8f;  // > sqrt(kHalfLength^2 + kHalfWidth^2)
// Room for rounding in the quick test: it must never turn away a hit.
constexpr float kSlack = 0.05f;

class Lookahead {
public:
    explicit Lookahead(std::vector<Hazard> traffic) : traffic_(std::move(traffic)), at_(traffic_.size()), fixed_(traffic_.size()) {}
    bool empty() const { return traffic_.empty(); }

    // Whether the car's points at step `step` (after (step + 1) steps of
    // time) meet any hazard; `middle` is the footprint's middle.
    bool hitsAny(int step, const std::vector<Vec3>& points, Vec3 middle) {
        for (std::size_t h = 0; h < traffic_.size(); ++h)
            if (hits(h, step, points, middle)) return true;
        return false;
    }

private:
    const HazardAt& at(std::size_t h, int step) {
        std::vector<HazardAt>& steps = at_[h];
        if (steps.size() <= static_cast<std::size_t>(step)) steps.resize(static_cast<std::size_t>(step) + 1);
        HazardAt& a = steps[static_cast<std::size_t>(step)];
        if (a.known) return a;
        a.known = true;
        const Hazard& hz = traffic_[h];
        const float t = static_cast<float>(step + 1) * kStep;
        if (hz.motion == Hazard::Motion::Still || hz.motion == Hazard::Motion::Straight) {
            // Its turn never changes: only the place moves (moverAt's sum, term by term).
            const Fixed& f = fixedOf(h);
            const Vec3 mover = hz.motion == Hazard::Motion::Still ? hz.mover.position : hz.mover.position + f.ahead * hz.speed * t;
            a.position = mover + f.offset;
            a.back = f.back;
            a.middle = a.position + f.centre;
            a.up = f.up;
            return a;
        }
        const std::optional<Pose> m = moverAt(hz, t);
        if (!m) {
            a.gone = true;
            return a;
        }
        const Quat rotation = m->rotation * hz.relRotation;
        const QuatTurn turn(rotation);
        a.position = m->position + m->rotation * hz.relPosition;
        a.back = QuatTurn(rotation.inverse());
        a.middle = a.position + turn(hz.center);
        a.up = turn(Vec3::up()).normalized();
        return a;
    }

    bool hits(std::size_t h, int step, const std::vector<Vec3>& carPoints, Vec3 middle) {
        const Hazard& hz = traffic_[h];
        const HazardAt& a = at(h, step);
        if (a.gone) return false;
        // The test below passes only within the box's half diagonal (margin
        // included) of the vertical line through its middle, in its own frame.
        const Vec3 d = middle - a.middle;
        const Vec3 across = d - a.up * dot(d, a.up);
        const float reach = Vec3{hz.half.x + kMargin, 0, hz.half.z + kMargin}.length() + kCarReach + kSlack;
        if (across.sqrLength() > reach * reach) return false;
        for (const Vec3& p : carPoints) {
            const Vec3 local = a.back(p - a.position) - hz.center;
            if (std::fabs(local.x) <= hz.half.x + kMargin && std::fabs(local.z) <= hz.half.z + kMargin) return true;
        }
        return false;
    }

    // What stays the same at every step for a hazard that does not turn.
    struct Fixed {
        bool known = false;
        Vec3 ahead;   // the mover's forward
        Vec3 offset;  // from the mover to the collider's object
        QuatTurn back{Quat::identity()};
        Vec3 centre;  // from the collider's object to the box's centre
        Vec3 up;
    };
    const Fixed& fixedOf(std::size_t h) {
        Fixed& f = fixed_[h];
        if (f.known) return f;
        f.known = true;
        const Hazard& hz = traffic_[h];
        const Quat rotation = hz.mover.rotation * hz.relRotation;
        f.ahead = hz.mover.rotation * Vec3::forward();
        f.offset = hz.mover.rotation * hz.relPosition;
        f.back = QuatTurn(rotation.inverse());
        f.centre = rotation * hz.center;
        f.up = (rotation * Vec3::up()).normalized();
        return f;
    }

    std::vector<Hazard> traffic_;
    std::vector<std::vector<HazardAt>> at_;  // per hazard, per step
    std::vector<Fixed> fixed_;
};

Hazard describeHazard(const SceneObject& o, const BoxCollider& box) {
    Hazard hz;
    hz.center = box.center;
    hz.half = box.size * 0.5f;
    const SceneObject* mover = &o;
    if (auto* car = o.getComponentInParent<TrafficCar>()) {
        mover = &car->object();
        hz.motion = Hazard::Motion::Straight;
        hz.speed = car->moveTrafficSpeed;
    } else if (auto* ship = o.getComponentInParent<MoveShipTraffic>()) {
        mover = &ship->object();
        hz.motion = Hazard::Motion::Lane;
        hz.speed = ship->speed();
        for (const SceneObject* w = ship->target(); w;) {
            hz.route.push_back(w->transform().position());
            const SceneObject* lane = w->transform().parent();
            const int next = w->transform().siblingIndex() + 1;
            w = lane && next < lane->transform().childCount() ? lane->transform().child(next) : nullptr;
        }
    } else if (auto* ring = o.getComponentInParent<RotationCenter>(); ring && ring->target) {
        mover = &ring->object();
        hz.motion = Hazard::Motion::Orbit;
        hz.pivot = ring->target->transform().position();
    } else if (auto* spinner = o.getComponentInParent<RotatorObjectGame5Traffic>()) {
        mover = &spinner->object();
        hz.motion = Hazard::Motion::Spin;
        hz.spin = spinner->speedRotation * 100;
    }
    hz.mover = {mover->transform().position(), mover->transform().rotation()};
    const Quat back = hz.mover.rotation.inverse();
    hz.relPosition = back * (o.transform().position() - hz.mover.position);
    hz.relRotation = back * o.transform().rotation();
    return hz;
}

std::vector<Hazard> lookAtTraffic(Vec3 car) {
    std::vector<Hazard> out;
    for (SceneObject* o : findAllByTag("Obstacles")) {
        const BoxCollider* box = o->getComponent<BoxCollider>();
        if (!box || !box->isActiveAndEnabled() || o->destroyRequested()) continue;
        if (distance(o->transform().position(), car) > kSeeFar) continue;
        out.push_back(describeHazard(*o, *box));
    }
    return out;
}

// The car's footprint at a point of its drive, facing `heading`.
std::vector<Vec3> footprint(Vec3 at, Vec3 heading) {
    const Vec3 f = heading.sqrLength() > 0 ? heading.normalized() : Vec3::forward();
    const Vec3 r{f.z, 0, -f.x};
    std::vector<Vec3> points;
    for (float a : {-kHalfLength, 0.0f, kHalfLength})
        for (float b : {-kHalfWidth, kHalfWidth}) points.push_back(at + f * a + r * b);
    return points;
}

// The car's positions step by step: `drive` steps along the path, then standing.
struct CarPlan {
    std::vector<Vec3> at;
    std::vector<Vec3> heading;
};

CarPlan planCar(const SceneObject& car, const SceneObject* target, int driveSteps, int totalSteps) {
    CarPlan plan;
    Vec3 at = car.transform().position();
    Vec3 heading = car.transform().forward();
    for (int i = 0; i < totalSteps; ++i) {
        float left = i < driveSteps ? MovePlayerTraffic::kDriveSpeed * kStep : 0;
        while (left > 0 && target) {
            const Vec3 to = target->transform().position();
            const float d = distance(at, to);
            if (d > 0) heading = to - at;
            if (d > left) {
                at = at + (to - at) * (left / d);
                break;
            }
            at = to;
            left -= d;
            const SceneObject* path = target->transform().parent();
            const int next = (target->transform().siblingIndex() + 1) % std::max(1, path->transform().childCount());
            target = path->transform().child(next);
        }
        plan.at.push_back(at);
        plan.heading.push_back(heading);
    }
    return plan;
}

// The first step at which the plan meets traffic, or -1.
int firstHit(Lookahead& look, const CarPlan& plan) {
    for (std::size_t i = 0; i < plan.at.size(); ++i)
        if (look.hitsAny(static_cast<int>(i), footprint(plan.at[i], plan.heading[i]), plan.at[i])) return static_cast<int>(i);
    return -1;
}

// The first step in [from, to) at which a car standing at `at`, facing
// `heading`, meets traffic, or -1.
int firstHitStanding(Lookahead& look, Vec3 at, Vec3 heading, int from, int to) {
    const std::vector<Vec3> points = footprint(at, heading);
    for (int i = from; i < to; ++i)
        if (look.hitsAny(i, points, at)) return i;
    return -1;
}

// Whether the finger should be down this frame. Driving on is safe when the
// road ahead is clear up to a place where the car could stop and wait
// safely; otherwise it stops here, if standing here is safe.
bool wantsHold(const SceneObject& car, const MovePlayerTraffic& driver, bool holding) {
    Lookahead look(lookAtTraffic(car.transform().position()));
    if (look.empty()) return false;
    const int driveSteps = static_cast<int>(kDriveAhead / kStep);
    const int holdSteps = static_cast<int>(kHoldAhead / kStep);
    const CarPlan driving = planCar(car, driver.target(), driveSteps, driveSteps);
    const int drive = firstHit(look, driving);
    if (drive < 0) return false;
    // The first hit of the plan that drives `k` steps and then stands, over
    // holdSteps: up to step k - 1 it is the drive's plan (planCar), whose
    // first hit is `drive`, and from there on it stands where that one was.
    auto driveThenStand = [&](int k) {
        if (k == 0) return firstHitStanding(look, car.transform().position(), car.transform().forward(), 0, holdSteps);
        const int driven = std::min(k, holdSteps);
        if (drive < driven) return drive;
        const std::size_t last = static_cast<std::size_t>(k - 1);
        return firstHitStanding(look, driving.at[last], driving.heading[last], driven, holdSteps);
    };
    const int lag = holding ? 0 : kBrakeLag;
    const int hold = driveThenStand(lag);
    // A car standing safely waits until it can get somewhere, rather than
    // creeping up to the traffic a few steps per press.
    const int least = holding && hold < 0 ? kLeastAdvance : lag;
    for (int stopAt = drive - 1 - kBrakeLag; stopAt > least; stopAt -= 5)
        if (driveThenStand(stopAt + kBrakeLag) < 0) return false;
    if (hold < 0) return true;
    return hold >= drive;  // both meet something: put it off as long as possible
}

void press(bool down) {
    const Vec2 screen = Input::screenSize();
    if (down)
        Input::pushPointerDown({screen.x * 0.5f, screen.y * 0.5f});
    else
        Input::pushPointerUp();
}

}  // namespace

void driveTrafficRun(Harness& h, TrafficBotLevel& r) {
    finishes = crashes = coinsTaken = 0;
    MovePlayerTraffic::OnGameOver.subscribe(&countFinish);
    MovePlayerTraffic::OnGameRestart.subscribe(&countCrash);
    MovePlayerTraffic::OnCoin.subscribe(&countCoin);
    SceneObject* car = findByTag("Player");
    const MovePlayerTraffic* driver = car ? car->getComponent<MovePlayerTraffic>() : nullptr;
    if (!driver) r.problem = "no car";
    if (driver && MovePlayerTraffic::stopGame) r.problem = "the run has not started";
    bool held = false;
    double t = 0;
    for (; r.problem.empty() && t < 150 && finishes == 0 && crashes == 0; t += h.frameTime()) {
        const bool hold = wantsHold(*car, *driver, held);
        if (hold != held) {
            press(hold);
            if (hold) ++r.holds;
            held = hold;
        }
        h.step(1);
    }
    if (held) press(false);
    h.step(1);
    MovePlayerTraffic::OnGameOver.unsubscribe(&countFinish);
    MovePlayerTraffic::OnGameRestart.unsubscribe(&countCrash);
    MovePlayerTraffic::OnCoin.unsubscribe(&countCoin);
    r.seconds = t;
    r.finished = finishes > 0;
    r.crashed = crashes > 0;
    r.coins = coinsTaken;
    if (r.problem.empty() && r.crashed) r.problem = "crashed";
    if (r.problem.empty() && !r.finished) r.problem = "no finish within 150 s";
}

TrafficBotLevel playTrafficLevel(Harness& h, int level) {
    TrafficBotLevel r;
    r.level = level;
    Input::reset();
    h.prefs().setInt(std::string(keys::Game9TrafficRun), level);
    if (!h.loadScene("Game_5_TrafficRun")) {
        r.problem = "Game_5_TrafficRun did not load";
        return r;
    }
    h.step(1);
    // The middle of the tap-to-play band, wherever the screen shape puts it.
    const SceneObject* band = h.find("Canvas/TapToPlay/Tap");
    const UiRect* bandRect = band ? band->getComponent<UiRect>() : nullptr;
    Input::pushTap(bandRect ? bandRect->rect().center() : Input::screenSize() * 0.5f);
    h.step(1);
    driveTrafficRun(h, r);
    h.runFor(GameManagerGame5Traffic::kCompletePause + 0.2);
    const SceneObject* complete = h.find("Canvas/LevelComplete");
    r.won = r.finished && !r.crashed && complete && complete->activeSelf();
    if (r.problem.empty() && !r.won) r.problem = "no level-complete panel";
    return r;
}

int runTrafficBot(int level, Vec2 screen) {
    const int last = LevelGeneratorGame5Traffic::kLastLevel;
    const BotLevels levels{"traffic", 0, last,
                           "traffic has levels 1-" + std::to_string(last) +
                               " (--all adds element 0, the first-entry level)"};
    return playBotLevels(levels, level, screen, [](Harness& h, int n) {
        const TrafficBotLevel r = playTrafficLevel(h, n);
        std::printf("traffic level %2d: %s  coins %2d  holds %3d  time %5.2f s%s%s\n", n, r.won ? "won " : "LOST",
                    r.coins, r.holds, r.seconds, r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

MH_DECLARE_BOTS(traffic) {
    registry.addBot("traffic", {.name = "traffic", .about = "the traffic run: holds for the crossing cars on every level", .play = runTrafficBot});
}

}  // namespace mh
