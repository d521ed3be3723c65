/*
 * Plays the truck puzzle by dragging each loose part onto its target with pointer events, then
 * waits for the completion panel. playAssemblyLevel selects and loads a level and leaves the play
 * to assembleShownLevel, which works on whatever level is already on screen. Two variants share
 * all of this code and differ in scene name, level key and last level. Results travel back in an
 * AssemblyBotLevel, whose problem text says what went wrong.
 */
#include "games/assembly/assembly_bot.h"

#include <cstdio>
#include <string>

#include "bots/level_loop.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/runtime/harness.h"
#include "games/assembly/game_manager_game1.h"
#include "games/assembly/game_manager_game2.h"
#include "games/assembly/part_bottom.h"
#include "games/registry.h"

namespace mh {

namespace {

constexpr int kDragFrames = 6;
constexpr double kPanelWait = 3.0;  // completion comes 0.5 s after the last part

// Any number other than 2 means the first variant, here and in sceneOf, so the two agree on which
// game is played.
const AssemblyVariant& variantOf(int variant) {
    return variant == 2 ? GameManagerGame2::kVariant : GameManagerGame1::kVariant;
}
const char* sceneOf(int variant) {
    return variant == 2 ? "Game2Level" : "Game1Level";
}

// The puzzle is laid out in x and y, so points are projected from the plane z = 0.
Vec2 toScreen(const Camera& camera, Vec2 world) {
    return camera.worldToScreenPoint({world.x, world.y, 0}).xy();
}

// What is on screen: the loose parts, each with the outline it belongs on.
std::vector<Ref<PartBottom>> looseParts(Scene& scene) {
    // The parts are held as Ref because frames are stepped between drags; each is looked up again
    // just before its turn.
    std::vector<Ref<PartBottom>> parts;
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        if (auto* p = o.getComponent<PartBottom>(); p && !p->placed()) parts.emplace_back(p);
    });
    return parts;
}

// A panel that exists but is hidden counts as none, so callers can test the result as "the level
// is complete".
SceneObject* shownPanel(Harness& h) {
    SceneObject* panel = h.find("Canvas/LevelComplete");
    return panel && panel->activeInHierarchy() ? panel : nullptr;
}

// Press on the part, drag it so the grabbed point travels as far as the part
// must, release. A grab off the middle keeps the offset honest.
void dragPart(Harness& h, const Camera& camera, PartBottom& part, AssemblyBotLevel& out) {
    const Vec2 from = part.object().transform().position().xy();
    const Vec2 to = part.target()->transform().position().xy();
    Vec2 grab;
    // The grab point lies a fifth of the scaled collider size from the part's position: a box 2
    // wide at scale 1 is grabbed 0.4 to the right. Without a box collider the press lands on the
    // position itself.
    if (auto* c = part.getComponent<BoxCollider2D>()) {
        const Vec3 s = part.object().transform().lossyScale();
        grab = {c->size.x * s.x * 0.2f, c->size.y * s.y * 0.2f};
    }
    Input::pushPointerDown(toScreen(camera, from + grab));
    ++out.taps;
    // Press, moves and release each get a frame of their own, so the game sees a drag and not
    // several events at once.
    h.step(1);
    for (int i = 1; i <= kDragFrames; ++i) {
        // t runs from 1/6 to 1, so the last move lands exactly on the target plus the grab. For a
        // part that must travel 3 units, each move covers 0.5.
        const float t = static_cast<float>(i) / kDragFrames;
        Input::pushPointerMove(toScreen(camera, lerp(from, to, t) + grab));
        h.step(1);
    }
    Input::pushPointerUp();
    h.step(1);
}

}  // namespace

int assemblyLastLevel(int variant) {
    return variantOf(variant).lastLevel;
}

AssemblyBotLevel playAssemblyLevel(Harness& h, int variant, int level) {
    // The level is stored before the scene is loaded, so the value is already in place when the
    // scene starts.
    h.prefs().setInt(variantOf(variant).levelKey, level);
    if (!h.loadScene(sceneOf(variant))) {
        AssemblyBotLevel out;
        out.level = level;
        out.problem = "the scene did not load";
        return out;
    }
    h.step(1);  // the start step builds the truck
    AssemblyBotLevel out = assembleShownLevel(h);
    // assembleShownLevel returns a fresh record and does not know the level number, so it is
    // filled in here.
    out.level = level;
    return out;
}

AssemblyBotLevel assembleShownLevel(Harness& h) {
    AssemblyBotLevel out;
    const Camera* camera = Camera::main();
    if (!camera) {
        out.problem = "no main camera";
        return out;
    }
    // The list is taken once, before the first drag. Placed parts stay in it, so its size remains
    // the total that the win is measured against.
    std::vector<Ref<PartBottom>> parts = looseParts(h.scene());
    if (parts.empty()) out.problem = "no parts to place";
    for (const Ref<PartBottom>& ref : parts) {
        PartBottom* part = ref.get();
        if (!part || !part->target()) {
            out.problem = "a part without a target";
            continue;
        }
        dragPart(h, *camera, *part, out);
        // Success is read from the part itself after the release. A part that does not snap is
        // noted only if no problem is recorded yet, and the remaining parts are still tried.
        if (part->placed())
            ++out.partsPlaced;
        else if (out.problem.empty())
            out.problem = "part " + part->name() + " did not snap";
    }
    // The panel is looked for before each step, so one that already shows costs no extra frame.
    // The wait gives up after kPanelWait seconds of frame time.
    for (double waited = 0; !shownPanel(h) && waited < kPanelWait; waited += h.frameTime()) h.step(1);
    if (SceneObject* panel = shownPanel(h)) {
        out.panel = panel->name();
        out.seconds = Time::timeSinceSceneLoad();
        // The panel alone is not a win: with 4 of 5 parts placed the level still counts as lost.
        out.won = out.partsPlaced == static_cast<int>(parts.size());
    } else if (out.problem.empty()) {
        out.problem = "no panel after the last part";
    }
    return out;
}

std::vector<AssemblyBotLevel> playAllAssemblyLevels(Harness& h, int variant) {
    std::vector<AssemblyBotLevel> results;
    // Levels count from 1, and the last one is included.
    for (int level = 1; level <= assemblyLastLevel(variant); ++level)
        results.push_back(playAssemblyLevel(h, variant, level));
    return results;
}

namespace {

// `minihaul bot assembly1` and `assembly2`: one line per level, then the summary.
int runAssembly(int variant, int level, Vec2 screen) {
    // The last level comes from the variant's own data, so the range and its message follow when
    // levels are added there.
    const int last = assemblyLastLevel(variant);
    const std::string game = "assembly" + std::to_string(variant);
    const BotLevels levels{game, 1, last, game + " has levels 1-" + std::to_string(last)};
    return playBotLevels(levels, level, screen, [&](Harness& h, int n) {
        const AssemblyBotLevel r = playAssemblyLevel(h, variant, n);
        std::printf("%s level %2d: %s  taps %2d  time %5.2f s  panel %s%s%s\n", game.c_str(), n,
                    r.won ? "won " : "LOST", r.taps, r.seconds, r.panel.empty() ? "none" : r.panel.c_str(),
                    r.problem.empty() ? "" : "  - ", r.problem.c_str());
        return r.won;
    });
}

}  // namespace

MH_DECLARE_BOTS(assembly) {
    // The bot interface passes only a level and a screen, so each lambda fixes the variant for the
    // shared runAssembly.
    registry.addBot("assembly", {.name = "assembly1", .about = "truck assembly 1: every level, part by part onto the truck", .play = [](int n, Vec2 s) { return runAssembly(1, n, s); }});
    registry.addBot("assembly", {.name = "assembly2", .about = "truck assembly 2: every level, part by part onto the truck", .play = [](int n, Vec2 s) { return runAssembly(2, n, s); }});
}

}  // namespace mh
