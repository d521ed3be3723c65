/*
 * Registers the road-tile component types by name and checks the level data by playing it.
 * Registration also adds validateRoadTilesContent to the content validators. That check loads the
 * level scene into a headless harness and tests the controller's template table before it drives
 * the levels, because checkLevel indexes the table and reads its entries without testing them.
 * Problems are appended to the caller's list, so one run can report several levels.
 */
#include "games/roadtiles/roadtiles.h"

#include <string>

#include "engine/data/registry.h"
#include "engine/runtime/harness.h"
#include "games/roadtiles/car_audio_game4.h"
#include "games/roadtiles/controller_game4.h"
#include "games/roadtiles/move_truck_petnashki.h"
#include "games/roadtiles/one_road.h"
#include "games/roadtiles/render_ground.h"
#include "games/roadtiles/road_rotation.h"
#include "games/roadtiles/route_check.h"
#include "games/roadtiles/tile_turn_motion.h"

namespace mh {

namespace {

// Null when the object is missing or does not carry the component, so callers test the result
// before use.
ControllerGame4* findController(Harness& h) {
    SceneObject* o = h.find(std::string(ControllerGame4::kObjectName));
    return o ? o->getComponent<ControllerGame4>() : nullptr;
}

// The table: one template per level and element 0, which is never built but
// must still be a template.
bool checkTable(const ControllerGame4& controller, const std::string& file, std::vector<DataError>& errors) {
    const std::vector<Template>& table = controller.levelTable();
    const std::string object(ControllerGame4::kObjectName);
    const std::size_t needed = kRoadTilesLastLevel + 1;
    // A wrong size ends the check with this one error; with 16 levels the table needs 17 entries.
    if (table.size() != needed) {
        errors.push_back({file, object, "ControllerGame4", "_levelGame",
                          "expected " + std::to_string(needed) + " templates (element 0 and levels 1-" +
                              std::to_string(kRoadTilesLastLevel) + "), got " + std::to_string(table.size())});
        return false;
    }
    // The loop goes on past a bad entry, so each invalid template gets its own error with its
    // index.
    bool ok = true;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!table[i].valid()) {
            errors.push_back({file, object, "ControllerGame4", "_levelGame[" + std::to_string(i) + "]",
                              "expected a level template"});
            ok = false;
        }
    return ok;
}

// Needs a table that passed checkTable: it indexes by level and dereferences the entry's desc().
// The tests add their errors independently, so one level can be reported for its tiles, its drive
// and a second road together.
void checkLevel(Harness& h, const std::string& file, int level, std::vector<DataError>& errors) {
    const RouteDrive drive = driveRoute(h, level);
    ControllerGame4* controller = findController(h);
    // Errors point at the level template's own file, or at the scene file when no controller is
    // found after the drive.
    const std::string where =
        controller ? controller->levelTable()[static_cast<std::size_t>(level)].desc()->file : file;
    if (controller && controller->routeTiles() == 0)
        errors.push_back({where, "", "", "", "level " + std::to_string(level) + ": no route tiles tagged \"Track\""});
    if (!drive.arrived)
        errors.push_back(
            {where, "", "MoveTruckPetnashki", "", "level " + std::to_string(level) + ": " + drive.problem});
    if (!controller) return;
    // Each tile name is added with a space before it, so the text follows "through tiles" directly
    // and stays empty when no second road exists.
    std::string road;
    for (const std::string& tile : findSecondRoad(h.scene())) road += " " + tile;
    if (!road.empty())
        errors.push_back({where, "", "", "",
                          "level " + std::to_string(level) + ": a second road joins depot and flag, through tiles" +
                              road + " (only the route may)"});
}

}  // namespace

void validateRoadTilesContent(ContentLibrary& content, std::vector<DataError>& errors) {
    // Content whose build list lacks this scene has nothing to check, which is not an error.
    if (content.buildIndexOf(kRoadTilesScene) < 0) return;
    const std::string file = content.contentDir() + "/scenes/" + std::string(kRoadTilesScene) + ".json";
    std::vector<DataError> loadErrors;
    if (!content.sceneByName(std::string(kRoadTilesScene), loadErrors)) return;  // the loader reports it
    // A headless game of its own, so the check drives the real components.
    Harness h(content.contentDir());
    if (!h.ok() || !h.loadScene(std::string(kRoadTilesScene))) return;
    ControllerGame4* controller = findController(h);
    if (!controller) {
        errors.push_back({file, std::string(ControllerGame4::kObjectName), "ControllerGame4", "",
                          "expected the level controller on the object named \"LevelController\""});
        return;
    }
    if (!checkTable(*controller, file, errors)) return;
    // Starts at 1 because element 0 is never built. The levels share the one harness.
    for (int level = 1; level <= kRoadTilesLastLevel; ++level) checkLevel(h, file, level, errors);
}

void registerRoadTilesTypes() {
    // A repeated call returns here, so the types and the validator are added once per process.
    static bool done = false;
    if (done) return;
    done = true;
    CarAudioGame4::registerEnums();
    registerType<ControllerGame4>("ControllerGame4");
    registerRoadTiles();
    registerTileTurnMotion();
    registerType<RenderGround>("RenderGround");
    registerType<MovementePath>("MovementePath");
    registerType<MoveTruckPetnashki>("MoveTruckPetnashki");
    registerType<CarAudioGame4>("CarAudioGame4");
    ContentValidators::add("road-tile levels", validateRoadTilesContent);
}

}  // namespace mh
