#include "games/course/course_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bots/level_loop.h"
#include "bots/stick_finger.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "engine/ui/joystick.h"
#include "engine/ui/ui_rect.h"
#include "games/registry.h"
#include "props/course_character.h"
#include "games/course/course_checkpoint.h"
#include "props/course_finish.h"
#include "props/downhill_gem.h"
#include "props/pendulum.h"
#include "props/rotator.h"

namespace mh {

namespace {

std::vector<SceneObject*> everything(Scene& scene) {
    std::vector<SceneObject*> out;
    scene.forEachObject([&](SceneObject& o) { out.push_back(&o); });
    return out;
}

constexpr float kLaneHalf = 1.2f;  // the character's radius and a margin, each side of the lane
constexpr float kMargin = 0.9f;    // kept between the character and a hazard's reach
constexpr float kSideStep = 1.2f;  // how far off the lane's middle the walker passes a spinner on one side
constexpr float kSpinnerClear = 0.9f;  // the walker's radius and a margin, kept from a spinner's circle

// A swinging or spinning hazard across the lane, and how far it reaches
// along z from its pivot: a pendulum swings in its x-y plane, so only its
// own depth counts; a rotator can point anywhere, so its whole radius does.
struct Hazard {
    SceneObject* object = nullptr;
    float z = 0;
    float reach = 0;
    // A spinner whose whole circle keeps off one side of the lane is passed
    // on that side without waiting (waiting for it could mean standing in
    // the swing of the blade before it).
    bool sidestep = false;
    float sideX = 0;
    bool sawBlocked = false;
    bool committed = false;
    double waited = 0;
    float waitLine() const { return z - reach - kMargin; }
    float passLine() const { return z + reach + kMargin; }
};

float reachOf(SceneObject& o, bool spins) {
    const Vec3 p = o.transform().position();
    float reach = 0;
    for (Collider* c : o.getComponentsInChildren<Collider>()) {
        const Bounds b = c->bounds();
        for (float x : {b.min().x, b.max().x})
            for (float z : {b.min().z, b.max().z})
                reach = std::max(reach, spins ? std::hypot(x - p.x, z - p.z) : std::fabs(z - p.z));
    }
    return reach;
}

bool blocksLane(SceneObject& o, float lane, float z0, float z1) {
    for (Collider* c : o.getComponentsInChildren<Collider>()) {
        const Bounds b = c->bounds();
        if (b.max().x > lane - kLaneHalf && b.min().x < lane + kLaneHalf && b.max().z > z0 && b.min().z < z1)
            return true;
    }
    return false;
}

std::vector<Hazard> lookAtHazards(Scene& scene) {
    std::vector<Hazard> out;
    for (SceneObject* o : everything(scene)) {
        const bool spins = o->getComponent<Rotator>() != nullptr;
        if (!spins && !o->getComponent<Pendulum>()) continue;
        Hazard hz{o, o->transform().position().z, reachOf(*o, spins)};
        if (spins) {
            const float px = o->transform().position().x;
            hz.sideX = px < 0 ? kSideStep : -kSideStep;
            hz.sidestep = std::fabs(hz.sideX - px) - hz.reach > kSpinnerClear;
        }
        out.push_back(hz);
    }
    std::sort(out.begin(), out.end(), [](const Hazard& a, const Hazard& b) { return a.z < b.z; });
    return out;
}

// The places to walk to, south to north: every checkpoint, then the finish.
std::vector<Vec3> lookAtRoute(Scene& scene) {
    std::vector<Vec3> out;
    Vec3 finish;
    for (SceneObject* o : everything(scene)) {
        if (o->getComponent<CourseCheckpoint>()) out.push_back(o->transform().position());
        if (o->getComponent<CourseFinish>()) finish = o->transform().position();
    }
    std::sort(out.begin(), out.end(), [](Vec3 a, Vec3 b) { return a.z < b.z; });
    out.push_back(finish);
    return out;
}

int gemsLeft(Scene& scene) {
    int n = 0;
    for (SceneObject* o : everything(scene)) n += o->getComponent<DownhillGem>() != nullptr && !o->destroyRequested();
    return n;
}

// Where the finger goes this frame: towards the next place, or still while
// a hazard ahead is in the lane.
Vec2 steer(std::vector<Hazard>& hazards, const std::vector<Vec3>& route, Vec3 at, double dt) {
    const auto next = std::find_if(route.begin(), route.end(), [&](Vec3 p) { return p.z > at.z + 0.3f; });
    Vec3 goal = next == route.end() ? route.back() : *next;
    for (const Hazard& hz : hazards)
        if (hz.sidestep && at.z < hz.passLine() && goal.z > hz.waitLine()) goal.x = hz.sideX;
    for (Hazard& hz : hazards) {
        if (hz.sidestep || hz.committed || at.z > hz.passLine() || hz.waitLine() > goal.z + 0.5f) continue;
        if (at.z < hz.waitLine() - 0.15f) {
            // Walk up to the wait line, not past it.
            const Vec2 d{goal.x - at.x, hz.waitLine() - at.z};
            return d.length() > 1 ? d.normalized() : d;
        }
        const bool blocked = blocksLane(*hz.object, goal.x, hz.waitLine(), hz.passLine());
        hz.waited += dt;
        // Go the moment it has left the lane: the longest clear spell is ahead.
        if (blocked)
            hz.sawBlocked = true;
        else if (hz.sawBlocked || hz.waited > 8)
            hz.committed = true;
        if (!hz.committed) return {};
        break;
    }
    const Vec2 d{goal.x - at.x, goal.z - at.z};
    return d.length() > 0.3f ? d.normalized() : d;
}

}  // namespace

CourseBotRun playCourse(Harness& h) {
    CourseBotRun r;
    const Vec2 screen = Input::screenSize();
    Input::reset();
    Input::setScreenSize(screen);
    if (!h.loadScene("ObstacleCourse")) {
        r.problem = "ObstacleCourse did not load";
        return r;
    }
    h.step(1);
    SceneObject* player = findByTag("Player");
    CourseCharacter* character = player ? player->getComponent<CourseCharacter>() : nullptr;
    CourseFinish* finish = nullptr;
    for (SceneObject* o : everything(h.scene()))
        if (auto* f = o->getComponent<CourseFinish>()) finish = f;
    if (!character || !character->joystick() || !finish) {
        r.problem = "no character with a stick, or no finish";
        return r;
    }
    std::vector<Hazard> hazards = lookAtHazards(h.scene());
    const std::vector<Vec3> route = lookAtRoute(h.scene());
    const int gems = gemsLeft(h.scene());
    StickFinger finger(*character->joystick());
    int seenReturns = 0;
    double t = 0;
    for (; t < 120 && !finish->finished(); t += h.frameTime()) {
        if (character->returns() != seenReturns) {
            // Sent back: the hazards ahead are to be watched again.
            seenReturns = character->returns();
            for (Hazard& hz : hazards)
                if (hz.passLine() > character->checkpoint().z)
                    hz.sawBlocked = hz.committed = false, hz.waited = 0;
        }
        const Vec2 d = steer(hazards, route, player->transform().position(), h.frameTime());
        if (d.sqrLength() > 0)
            finger.push(d);
        else
            finger.centre();
        h.step(1);
    }
    finger.lift();
    h.runFor(1.0);  // the end panel shows
    r.seconds = t;
    r.returns = character->returns();
    r.gems = gems - gemsLeft(h.scene());
    r.won = finish->finished();
    if (!r.won)
        r.problem = "no finish within 120 s";
    else if (SceneObject* panel = h.find("Canvas/EndPanel"); !panel || !panel->activeInHierarchy())
        r.won = false, r.problem = "the end panel did not show";
    return r;
}

int runCourseBot(int level, Vec2 screen) {
    return playBotLevels({"course", 1, 1, "course has one level"}, level, screen, [](Harness& h, int) {
        const CourseBotRun r = playCourse(h);
        std::printf("course level 1: %s  returns %d  gems %d  time %5.2f s%s%s\n", r.won ? "won " : "LOST",
                    r.returns, r.gems, r.seconds, r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

MH_DECLARE_BOTS(course) {
    registry.addBot("course", {.name = "course", .about = "the obstacle course: waits out the blade, passes the sweeper on its clear side, walks to the finish", .play = runCourseBot});
}

}  // namespace mh
