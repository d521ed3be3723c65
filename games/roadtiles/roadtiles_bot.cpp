/*
 * Plays road-tile levels through taps on the screen and reports how each went. playRoadTilesLevel
 * stores the level number, loads the scene and steps a frame; solveShownRoadTiles then taps the
 * tiles tagged "Track" until they look right and waits for the level-complete panel. The first
 * problem met is kept in the result, and a level with a problem is not won even if the panel
 * appears.
 */
#include "games/roadtiles/roadtiles_bot.h"

#include <cstdio>

#include "bots/level_loop.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/registry.h"
#include "games/roadtiles/road_rotation.h"
#include "games/roadtiles/roadtiles.h"
#include "shell/level_store.h"

namespace mh {

namespace {

// Four quarter turns are a full circle, so more taps would only repeat the same positions.
constexpr int kMaxTapsPerTile = 4;
constexpr double kDriveWait = 60;  // the longest drive takes about 12 s

SceneObject* shownPanel(Harness& h) {
    SceneObject* panel = h.find("Canvas/LevelComplete");
    return panel && panel->activeInHierarchy() ? panel : nullptr;
}

// A straight reads right both ways round; a bend only one way.
bool looksRight(const RoadTile& tile) {
    // Exact comparison works because turnAboutOwnUp rebuilds quarter turns from exact angles.
    const float yaw = tile.transform().eulerAngles().y;
    return yaw == 0 || (tile.kind().straight && yaw == 180);
}

// Returns false without tapping when the tile's centre is behind the camera or outside the screen.
// The step after the tap lets the frame run before the caller reads the tile's yaw again.
bool tapTile(Harness& h, const Camera& camera, const RoadTile& tile) {
    const Vec3 p = camera.worldToScreenPoint(tile.transform().position());
    const Vec2 size = Input::screenSize();
    if (p.z < 0 || p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y) return false;
    Input::pushTap(p.xy());
    h.step(1);
    return true;
}

}  // namespace

RoadTilesBotLevel solveShownRoadTiles(Harness& h) {
    RoadTilesBotLevel out;
    const Camera* camera = Camera::main();
    if (!camera) {
        out.problem = "no main camera";
        return out;
    }
    // Held as Refs because frames are stepped while the list is in use; the loop below tests each
    // one before reading it.
    std::vector<Ref<RoadTile>> route;
    for (SceneObject* o : h.scene().findAllByTag("Track"))
        if (RoadTile* t = o->getComponent<RoadTile>()) route.emplace_back(t);
    out.routeTiles = static_cast<int>(route.size());
    if (route.empty()) out.problem = "no route tiles";
    for (const Ref<RoadTile>& ref : route) {
        // A bend at 90 takes three taps (180, 270, 0); a straight at 90 takes one, as 180 already
        // reads right.
        for (int taps = 0; ref && !looksRight(*ref) && taps < kMaxTapsPerTile; ++taps) {
            if (!tapTile(h, *camera, *ref)) {
                out.problem = "a route tile is off the screen";
                return out;
            }
            ++out.taps;
        }
        if (ref && !looksRight(*ref) && out.problem.empty()) out.problem = "a tile did not come right";
    }
    // The wait is counted in frame time, not wall-clock time, and ends early once the panel shows.
    for (double waited = 0; !shownPanel(h) && waited < kDriveWait; waited += h.frameTime()) h.step(1);
    if (shownPanel(h)) {
        out.seconds = Time::timeSinceSceneLoad();
        // An earlier problem, such as a tile that stayed wrong, still denies the win.
        out.won = out.problem.empty();
    } else if (out.problem.empty()) {
        out.problem = "no level-complete panel after the drive";
    }
    return out;
}

RoadTilesBotLevel playRoadTilesLevel(Harness& h, int level) {
    h.prefs().setInt(keys::Game4Petnashki, level);
    RoadTilesBotLevel out;
    if (h.loadScene(std::string(kRoadTilesScene))) {
        h.step(1);  // the start steps turn the tiles away
        out = solveShownRoadTiles(h);
    } else {
        out.problem = "the scene did not load";
    }
    // Set last, since solveShownRoadTiles returns a fresh result whose level is 0.
    out.level = level;
    return out;
}

int runRoadTilesBot(int level, Vec2 screen) {
    const BotLevels levels{"roadtiles", 1, kRoadTilesLastLevel,
                           "roadtiles has levels 1-" + std::to_string(kRoadTilesLastLevel)};
    return playBotLevels(levels, level, screen, [](Harness& h, int n) {
        const RoadTilesBotLevel r = playRoadTilesLevel(h, n);
        std::printf("roadtiles level %2d: %s  route tiles %2d  taps %2d  time %5.2f s%s%s\n", n,
                    r.won ? "won " : "LOST", r.routeTiles, r.taps, r.seconds, r.problem.empty() ? "" : "  - ",
                    r.problem.c_str());
        return r.won;
    });
}

MH_DECLARE_BOTS(roadtiles) {
    registry.addBot("roadtiles", {.name = "roadtiles", .about = "road tiles: turns the tiles into the one road of each level", .play = runRoadTilesBot});
}

}  // namespace mh
