/*
 * Plays the arena scene through the on-screen stick and reports how the run went. playArena loads
 * the scene, takes a snapshot of its objects, chooses a portal and then steers frame by frame,
 * first to the portal and, once carried, to the exit. The first snapshot serves the whole run, and
 * a second one at the end only counts the gems left. runArenaBot puts this into the shared level
 * loop and prints one result line.
 */
#include "games/arena/arena_bot.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

#include "bots/level_loop.h"
#include "bots/stick_finger.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/joystick.h"
#include "games/arena/mob.h"
#include "games/arena/potal.h"
#include "games/registry.h"
#include "props/course_character.h"
#include "props/course_finish.h"
#include "props/downhill_gem.h"

namespace mh {

namespace {

struct Arena {
    SceneObject* hero = nullptr;
    CourseCharacter* character = nullptr;
    CourseFinish* exit = nullptr;
    std::vector<Tovrik::Potal*> portals;
    std::vector<Tovrik::Mob*> mobs;
    int gems = 0;
};

Arena lookAtArena(Scene& scene) {
    Arena a;
    scene.forEachObject([&](SceneObject& o) {
        if (auto* p = o.getComponent<Tovrik::Potal>()) a.portals.push_back(p);
        if (auto* m = o.getComponent<Tovrik::Mob>()) a.mobs.push_back(m);
        if (auto* f = o.getComponent<CourseFinish>()) a.exit = f;
        // A gem whose destruction is already requested can still be met in the scene, so it is
        // left out; counting it would make the gems taken come out too low.
        if (o.getComponent<DownhillGem>() && !o.destroyRequested()) ++a.gems;
        // This is a prefix test, so "Man2 (1)" matches too. The character component is required as
        // well, which lets playArena use the hero and its character together.
        if (o.name().rfind("Man2", 0) == 0 && o.getComponent<CourseCharacter>()) a.hero = &o;
    });
    if (a.hero) a.character = a.hero->getComponent<CourseCharacter>();
    return a;
}

// Height is ignored: only x and z count.
float flatDistance(Vec3 a, Vec3 b) {
    return Vec2{a.x - b.x, a.z - b.z}.length();
}

// The portal to take: of those whose partner lands nearest the exit, the
// nearest to the character (the partners beyond the wall are nearer the exit).
Tovrik::Potal* pickPortal(const Arena& a) {
    const Vec3 from = a.hero->transform().position();
    const Vec3 exit = a.exit->transform().position();
    Tovrik::Potal* best = nullptr;
    // The score is the walk to the portal plus the walk from its landing to the exit. A portal 4
    // away that lands 3 from the exit scores 7 and beats one 2 away that lands 6 from it, which
    // scores 8. On a tie the first one met stays. Null comes back when no portal shortens the way.
    float bestScore = std::numeric_limits<float>::infinity();
    for (Tovrik::Potal* p : a.portals) {
        if (!p->linkSpot) continue;
        const Vec3 at = p->transform().position();
        const float land = flatDistance(p->linkSpot->transform().position(), exit);
        // Entering a portal that lands beside the character gains nothing.
        if (land >= flatDistance(from, exit)) continue;
        const float score = flatDistance(from, at) + land;
        if (score < bestScore) bestScore = score, best = p;
    }
    return best;
}

Vec2 towards(Vec3 from, Vec3 to) {
    const Vec2 d{to.x - from.x, to.z - from.z};
    return d.length() > 0.2f ? d.normalized() : d;
}

}  // namespace

ArenaBotRun playArena(Harness& h) {
    ArenaBotRun r;
    // The screen size is read before the reset and put back after it, so the run keeps the screen
    // it was started with.
    const Vec2 screen = Input::screenSize();
    Input::reset();
    Input::setScreenSize(screen);
    if (!h.loadScene("ArenaShooter")) {
        r.problem = "ArenaShooter did not load";
        return r;
    }
    h.step(1);
    Arena a = lookAtArena(h.scene());
    // pickPortal reads the hero and the exit without checking them, so both must exist first. A
    // portal it returns has a linkSpot, which the landing position below relies on.
    Tovrik::Potal* portal = a.hero && a.exit ? pickPortal(a) : nullptr;
    if (!a.character || !a.character->joystick() || !portal) {
        r.problem = "no Man2 character with a stick, no exit or no portal towards it";
        return r;
    }
    const int gems = a.gems;
    h.click("Canvas/FireButton");
    StickFinger finger(*a.character->joystick());
    const Vec3 landing = portal->linkSpot->transform().position();
    std::vector<SceneObject*> shotsSeen;
    double t = 0;
    // Until the exit, or until the level is lost (the character stops).
    for (; t < 60 && !a.exit->finished() && !a.character->stopped(); t += h.frameTime()) {
        const Vec3 at = a.hero->transform().position();
        // Being carried is judged by position alone, within 0.3 units of the landing. It stays
        // true once set, because the character then walks away from that spot.
        if (!r.carried && flatDistance(at, landing) < 0.3f) r.carried = true;
        finger.push(towards(at, r.carried ? a.exit->transform().position() : portal->transform().position()));
        h.step(1);
        // A shot stays in flight over many frames, so each is counted only when its pointer is
        // first seen.
        for (Tovrik::Mob* m : a.mobs)
            if (SceneObject* s = m->inFlight();
                s && std::find(shotsSeen.begin(), shotsSeen.end(), s) == shotsSeen.end())
                shotsSeen.push_back(s);
    }
    finger.lift();
    // The extra second gives the end panel time to show before it is looked for; it is not part of
    // the reported time.
    h.runFor(1.0);
    r.seconds = t;
    r.mobShots = static_cast<int>(shotsSeen.size());
    r.gems = gems - lookAtArena(h.scene()).gems;
    r.hits = a.character->countsLives() ? a.character->livesAtStart() - a.character->livesLeft() : 0;
    r.won = a.exit->finished() && r.carried;
    // The first reason that applies is the one reported. The last test can still take back a win:
    // reaching the exit counts only if the end panel is showing.
    if (a.character->outOfLives())
        r.problem = "out of lives";
    else if (!a.exit->finished())
        r.problem = "no exit within 60 s";
    else if (!r.carried)
        r.problem = "reached the exit without a portal";
    else if (SceneObject* panel = h.find("Canvas/EndPanel"); !panel || !panel->activeInHierarchy())
        r.won = false, r.problem = "the end panel did not show";
    return r;
}

int runArenaBot(int level, Vec2 screen) {
    return playBotLevels({"arena", 1, 1, "arena has one level"}, level, screen, [](Harness& h, int) {
        const ArenaBotRun r = playArena(h);
        std::printf("arena level 1: %s  portal %s  gems %d  sentry shots %d  hits %d  time %5.2f s%s%s\n",
                    r.won ? "won " : "LOST", r.carried ? "yes" : "no", r.gems, r.mobShots, r.hits, r.seconds,
                    r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

MH_DECLARE_BOTS(arena) {
    registry.addBot("arena", {.name = "arena", .about = "the arena: a portal, past the sentries, to the exit", .play = runArenaBot});
}

}  // namespace mh
