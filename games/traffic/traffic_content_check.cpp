/*
 * Checks the traffic scene's data without playing it and appends what it finds to the caller's
 * error list. The entry point goes from the scene to its level generator and hands the generator's
 * level table to a shared check, whose callback inspects a level prefab by counting the objects
 * and components a run depends on. A missing scene or prefab ends its branch without an error from
 * here, while a missing generator is reported.
 */
#include "games/traffic/traffic_content_check.h"

#include <string>

#include "engine/data/content_query.h"
#include "games/traffic/level_generator_game5_traffic.h"
#include "shell/content_checks.h"

namespace mh {

namespace {

constexpr const char* kScene = "Game_5_TrafficRun";
constexpr const char* kGenerator = "LevelGeneratorGame5Traffic";

// What one level needs to be played: the car drives the player's path to
// the finish, the progress bar measures up to "Finish", ships follow lanes.
void checkLevel(ContentQuery& query, const std::string& path, std::vector<DataError>& errors) {
    const auto level = query.prefab(path);
    if (!level) return;  // the loader's own pass reports it
    // Totals are judged after the loop, so a duplicate is caught as well as an absence: two tagged
    // cars give "found 2".
    int paths = 0, cars = 0, finishes = 0, finishNames = 0;
    for (const FoundObject& o : query.objectsInTemplate(path)) {
        // Name and component must sit on the same object. An empty path still counts, so it yields
        // the waypoint error alone.
        if (o.object->name == "WaypointsPathPlayer" && o.has("WaypointsPlayer")) {
            ++paths;
            if (o.object->children.empty())
                errors.push_back(o.error("WaypointsPlayer", "", "the player's path needs a waypoint"));
        }
        // A level may have no lanes at all; only a lane without children is an error.
        if (o.has("Waypoints") && o.object->children.empty())
            errors.push_back(o.error("Waypoints", "", "a ship lane needs a waypoint"));
        if (o.has("MovePlayerTraffic") && o.object->tag == "Player") ++cars;
        if (o.has("FinishGame5Traffic")) ++finishes;
        if (o.object->name == "Finish") ++finishNames;
    }
    const auto need = [&](int found, const char* what) {
        if (found != 1)
            errors.push_back(
                {level->file, "", "", "", std::string("expected one ") + what + ", found " + std::to_string(found)});
    };
    need(paths, "object \"WaypointsPathPlayer\" with a WaypointsPlayer");
    need(cars, "car tagged \"Player\" with a MovePlayerTraffic");
    need(finishes, "FinishGame5Traffic");
    // Counted apart from the finish component, so the two may sit on different objects.
    need(finishNames, "object named \"Finish\" (the progress bar's end)");
}

}  // namespace

void validateTrafficContent(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    const auto scene = query.scene(kScene);
    if (!scene) return;
    const std::vector<FoundComponent> generators = query.inScene(kScene, kGenerator);
    if (generators.empty()) {
        errors.push_back({scene->file, "", kGenerator, "", "the scene needs its level generator"});
        return;
    }
    // One generator is expected; the first one found is checked.
    checkLevelTable(generators.front(), "_levelCar", LevelGeneratorGame5Traffic::kLastLevel, errors,
                    [&](std::size_t, const std::string& path) { checkLevel(query, path, errors); });
}

}  // namespace mh
