/*
 * Plays parking levels through the pointer alone: it reads trucks and spots from the scene, has
 * the planner find paths, projects them to the screen and feeds them in as presses and moves. One
 * truck index links the truck list, the car references, the grid and the planned paths, so their
 * order must not be changed separately. The result is read from the end panels. A single level is
 * loaded and solved by one function, and the bot entry runs that over the chosen levels and prints
 * a line for each.
 */
#include "games/parking/parking_bot.h"

#include <cstdio>
#include <functional>

#include "bots/level_loop.h"
#include "games/parking/parking_planner.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/parking/car_object.h"
#include "games/parking/ground.h"
#include "games/parking/park_truck.h"
#include "games/parking/parking.h"
#include "games/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

constexpr double kSettle = 1.5;    // the camera eases into its distance first
constexpr double kDriveWait = 20;  // the longest drive takes about 4 s
constexpr double kPanelWait = 4;   // the win panel follows 1.5 s after the last truck

// A panel that exists but is inactive, itself or through a parent, counts as not shown.
bool shown(Harness& h, const char* path) {
    SceneObject* o = h.find(path);
    return o && o->activeInHierarchy();
}

bool decided(Harness& h) {
    return shown(h, "Canvas/LevelComplete") || shown(h, "Canvas/LevelRestart");
}

// The second component of a ground point is world z, and the height is taken as 0. A main camera
// must exist, which solveShownParking tests before anything is drawn.
Vec2 screenOf(Vec2 ground) {
    const Vec3 p = Camera::main()->worldToScreenPoint({ground.x, 0, ground.y});
    return p.xy();
}

// The upper edges are excluded: on a screen 1080 wide, x = 1079 is inside and 1080 is not.
bool onScreen(Vec2 p) {
    const Vec2 size = Input::screenSize();
    return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y;
}

// The trucks and their spots as the lot shows them.
std::vector<ParkingTruckInfo> readTrucks(Harness& h, const Ground& ground, std::vector<Ref<CarObject>>& cars) {
    std::vector<ParkingTruckInfo> out;
    for (const Ref<CarObject>& ref : ground.trucks()) {
        if (!ref) continue;
        ParkingTruckInfo t;
        t.name = ref->object().name();
        const Vec3 p = ref->transform().position();
        t.start = {p.x, p.z};
        h.scene().forEachObject([&](SceneObject& o) {
            if (ParkTruck* s = o.getComponent<ParkTruck>(); s && s->truck() == &ref->object()) {
                const Vec3 q = o.transform().position();
                t.spot = {q.x, q.z};
                const Vec3 f = o.transform().forward();
                // The planner measures lengths by dot products with this axis, so the flattened
                // forward vector must be brought back to length 1.
                t.spotAxis = Vec2{f.x, f.z}.normalized();
            }
        });
        // Both lists grow together, after dead references have been skipped, so index k means the
        // same truck in each.
        out.push_back(t);
        cars.push_back(ref);
    }
    return out;
}

// One path, drawn: press on the truck, hold a frame, then one move a frame.
bool drawPath(Harness& h, const std::vector<Vec2>& path, int& moves) {
    // The planner puts the truck's own position first in the path, so the press lands on the
    // truck.
    const Vec2 press = screenOf(path.front());
    if (!onScreen(press)) return false;
    Input::pushPointerDown(press);
    h.step(2);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vec2 p = screenOf(path[i]);
        if (!onScreen(p)) return false;
        Input::pushPointerMove(p);
        h.step(1);
        ++moves;
    }
    Input::pushPointerUp();
    h.step(1);
    return true;
}

// The condition is tested before each step, so one that already holds costs no frame. A timeout is
// not reported; the caller has to look at the state again. At 0.02 s a frame, 20 s is about 1000
// steps.
void waitFor(Harness& h, double seconds, const std::function<bool()>& done) {
    for (double waited = 0; !done() && waited < seconds; waited += h.frameTime()) h.step(1);
}

std::string orderText(const std::vector<ParkingTruckInfo>& trucks, const std::vector<int>& order) {
    std::string s;
    // Drops the first five characters of the name, so "Truck3" prints as 3. A name must have at
    // least five, since substr throws when it starts past the end.
    for (int k : order) s += (s.empty() ? "" : ",") + trucks[static_cast<std::size_t>(k)].name.substr(5);
    return s;
}

}  // namespace

ParkingBotLevel solveShownParking(Harness& h) {
    ParkingBotLevel out;
    Ground* ground = h.scene().findComponent<Ground>();
    if (!ground || !Camera::main()) {
        out.problem = "no drawing surface or camera";
        return out;
    }
    // Must come before any drawing: ground points are projected with the camera as it stands, and
    // a camera still moving would shift them.
    h.runFor(kSettle);
    std::vector<Ref<CarObject>> cars;
    const std::vector<ParkingTruckInfo> trucks = readTrucks(h, *ground, cars);
    out.trucks = static_cast<int>(trucks.size());
    const Bounds lot = ground->getComponent<Collider>()->bounds();
    // Same order as the trucks, because the grid stores a truck as its position in this list.
    std::vector<std::string> names;
    for (const ParkingTruckInfo& t : trucks) names.push_back(t.name);
    const ParkingGrid grid = sampleLot({lot.min().x, lot.min().z}, {lot.max().x, lot.max().z}, names);
    ParkingPlan plan;
    if (!planParking(grid, trucks, ground->sync(), plan)) {
        out.problem = "no order of the trucks has a path for each";
        return out;
    }
    out.order = orderText(trucks, plan.order);
    for (int k : plan.order) {
        // Paths are stored by truck, not by turn: for the order 2, 0, 1 the first path drawn is
        // paths[2].
        if (!drawPath(h, plan.paths[static_cast<std::size_t>(k)], out.moves)) {
            out.problem = "a path runs off the screen";
            return out;
        }
        const Ref<CarObject> car = cars[static_cast<std::size_t>(k)];
        // With sync the next path is drawn at once. Otherwise the wait ends when the truck has
        // parked, when its reference has gone, or early when a panel shows the level is over.
        if (!ground->sync())
            waitFor(h, kDriveWait, [&] { return !car || car->playerState() == State::Finished || decided(h); });
    }
    // With sync no driving time has been waited for yet, so the limit covers the drive and the
    // panel: 20 + 4 = 24 s.
    waitFor(h, kDriveWait + kPanelWait, [&] { return decided(h); });
    out.seconds = Time::timeSinceSceneLoad();
    out.won = shown(h, "Canvas/LevelComplete") && !shown(h, "Canvas/LevelRestart");
    if (!out.won) out.problem = shown(h, "Canvas/LevelRestart") ? "restart panel" : "no end panel";
    return out;
}

ParkingBotLevel playParkingLevel(Harness& h, int level) {
    h.prefs().setInt(keys::Game11DrawDrive, level);
    ParkingBotLevel out;
    if (h.loadScene(std::string(kParkingScene))) {
        h.step(1);
        out = solveShownParking(h);
    } else {
        out.problem = "the scene did not load";
    }
    // Set last, because the solver's result replaces the whole struct.
    out.level = level;
    return out;
}

int runParkingBot(int level, Vec2 screen) {
    const BotLevels levels{"parking", 1, kParkingLastLevel, "parking has levels 1-" + std::to_string(kParkingLastLevel)};
    // The returned flag tells the level loop whether the level was won.
    return playBotLevels(levels, level, screen, [](Harness& h, int n) {
        const ParkingBotLevel r = playParkingLevel(h, n);
        std::printf("parking level %2d: %s  trucks %d  order %-22s moves %4d  time %5.2f s%s%s\n", n,
                    r.won ? "won " : "LOST", r.trucks, r.order.c_str(), r.moves, r.seconds,
                    r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

MH_DECLARE_BOTS(parking) {
    registry.addBot("parking", {.name = "parking", .about = "parking: plans and draws every truck's path on every level", .play = runParkingBot});
}

}  // namespace mh
