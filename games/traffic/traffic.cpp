/*
 * Registers the component types of the traffic run and checks its level data. The check reads the
 * scene file as raw JSON, searches the object tree for the level generator, then goes through its
 * table of level templates. Each template that loads is walked as a tree of object descriptions,
 * and findings are appended to the caller's error list, so one run can report many faults.
 */
#include "games/traffic/traffic.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/files.h"
#include "engine/data/registry.h"
#include "games/traffic/camera_move.h"
#include "games/traffic/delete_object.h"
#include "games/traffic/finish_game5_traffic.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/level_generator_game5_traffic.h"
#include "games/traffic/line_rend.h"
#include "games/traffic/move_player_traffic.h"
#include "games/traffic/move_ship_traffic.h"
#include "games/traffic/rotation_center.h"
#include "games/traffic/rotator_object_game5_traffic.h"
#include "games/traffic/ship_waypoints_render.h"
#include "games/traffic/traffic_car.h"
#include "games/traffic/waypoints.h"
#include "games/traffic/waypoints_player.h"

namespace mh {

namespace {

using nlohmann::json;

// The scene name serves both for the build lookup and as the file name under scenes/.
constexpr const char* kScene = "Game_5_TrafficRun";
constexpr const char* kGenerator = "LevelGeneratorGame5Traffic";

// The generator's fields in the scene file, with the path of its object.
const json* generatorFields(const json& object, const std::string& parent, std::string& path) {
    // The search is depth first and returns the first generator found. The result points into the
    // parsed document, so it is valid only while that document lives. Null means that this branch
    // holds no generator, and path is then left untouched.
    if (!object.is_object()) return nullptr;
    const std::string name = object.value("name", std::string());
    const std::string here = parent.empty() ? name : parent + "/" + name;
    auto comps = object.find("components");
    if (comps != object.end() && comps->is_array())
        for (const json& c : *comps)
            if (c.is_object() && c.value("type", std::string()) == kGenerator) {
                path = here;
                // A generator without fields yields an empty object rather than null, so the
                // caller reports a missing table and not a missing generator. It is static because
                // its address outlives the call.
                static const json none = json::object();
                auto f = c.find("fields");
                return f != c.end() && f->is_object() ? &*f : &none;
            }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const json& child : *kids)
            if (const json* f = generatorFields(child, here, path)) return f;
    return nullptr;
}

// Matches the registered type name exactly; a component entry with no type is passed over.
bool has(const ObjectDesc& o, const char* type) {
    for (const ComponentDesc& c : o.components)
        if (c.type && c.type->name == type) return true;
    return false;
}

// Visits the parent before its children and builds paths such as "Level/Lane". The callback is
// passed down by reference, so its counters cover the whole tree.
template <class F>
void walk(const ObjectDesc& o, const std::string& parent, F&& f) {
    const std::string here = parent.empty() ? o.name : parent + "/" + o.name;
    f(o, here);
    for (const ObjectDesc& c : o.children) walk(c, here, f);
}

void checkLevel(const PrefabDesc& level, std::vector<DataError>& errors) {
    int paths = 0, cars = 0, finishes = 0, finishNames = 0;
    walk(level.root, "", [&](const ObjectDesc& o, const std::string& path) {
        // The path is counted even when it has no children, so an empty one gives only the
        // waypoint error and not a "found 0" as well.
        if (o.name == "WaypointsPathPlayer" && has(o, "WaypointsPlayer")) {
            ++paths;
            if (o.children.empty())
                errors.push_back({level.file, path, "WaypointsPlayer", "", "the player's path needs a waypoint"});
        }
        // Lanes are not counted: a level may have none, but each one present needs a child.
        if (has(o, "Waypoints") && o.children.empty())
            errors.push_back({level.file, path, "Waypoints", "", "a ship lane needs a waypoint"});
        if (has(o, "MovePlayerTraffic") && o.tag == "Player") ++cars;
        if (has(o, "FinishGame5Traffic")) ++finishes;
        // The name is counted apart from the finish component, so the two may sit on the same
        // object or on different ones.
        if (o.name == "Finish") ++finishNames;
    });
    // Exactly one is required: both 0 and 2 are reported, with the number found.
    const auto need = [&](int found, const char* what) {
        if (found != 1)
            errors.push_back(
                {level.file, "", "", "", std::string("expected one ") + what + ", found " + std::to_string(found)});
    };
    need(paths, "object \"WaypointsPathPlayer\" with a WaypointsPlayer");
    need(cars, "car tagged \"Player\" with a MovePlayerTraffic");
    need(finishes, "FinishGame5Traffic");
    need(finishNames, "object named \"Finish\" (the progress bar's end)");
}

}  // namespace

void validateTrafficContent(ContentLibrary& content, std::vector<DataError>& errors) {
    // A scene that is not in the build has nothing to check.
    if (content.buildIndexOf(kScene) < 0) return;
    const std::string file = content.contentDir() + "/scenes/" + kScene + ".json";
    std::string text;
    json doc;
    std::vector<DataError> ignored;  // the loader's own pass reports unreadable files
    if (!readTextFile(file, text) || !parseJsonText(text, file, doc, ignored) || !doc.is_object()) return;
    std::string path;
    const json* fields = nullptr;
    if (auto roots = doc.find("objects"); roots != doc.end() && roots->is_array())
        for (const json& root : *roots)
            if ((fields = generatorFields(root, "", path))) break;
    if (!fields) {
        errors.push_back({file, "", kGenerator, "", "the scene needs its level generator"});
        return;
    }
    // A missing table becomes an empty array, which the length test below reports as 0 templates.
    const json table = fields->value("_levelCar", json::array());
    const std::size_t needed = LevelGeneratorGame5Traffic::kTableLength;
    // A wrong length does not end the check: the entries that are there are still examined.
    if (!table.is_array() || table.size() != needed)
        errors.push_back({file, path, kGenerator, "_levelCar",
                          "expected " + std::to_string(needed) + " templates (element 0 and levels 1-" +
                              std::to_string(LevelGeneratorGame5Traffic::kLastLevel) + "), got " +
                              std::to_string(table.is_array() ? table.size() : 0)});
    if (!table.is_array()) return;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const json& e = table[i];
        if (!e.is_object() || !e.contains("template") || !e["template"].is_string()) {
            errors.push_back(
                {file, path, kGenerator, "_levelCar[" + std::to_string(i) + "]", "expected a level template"});
            continue;
        }
        std::vector<DataError> loadErrors;  // reported by the loader's own pass
        // A template that fails to load is skipped here. One used in two slots is checked twice,
        // so its errors appear twice.
        if (auto level = content.templateByPath(e["template"].get<std::string>(), loadErrors))
            checkLevel(*level, errors);
    }
}

void registerTrafficTypes() {
    // Repeated calls return early; without this flag they would register the types and add the
    // content check again.
    static bool done = false;
    if (done) return;
    done = true;
    registerType<WaypointsPlayer>("WaypointsPlayer");
    registerType<Waypoints>("Waypoints");
    registerType<MovePlayerTraffic>("MovePlayerTraffic");
    registerType<MoveShipTraffic>("MoveShipTraffic");
    registerType<ShipWaypointsRender>("ShipWaypointsRender");
    registerType<TrafficCar>("TrafficCar");
    registerType<GameManagerGame5Traffic>("GameManagerGame5Traffic");
    registerType<LevelGeneratorGame5Traffic>("LevelGeneratorGame5Traffic");
    registerType<FinishGame5Traffic>("FinishGame5Traffic");
    registerType<CameraMove>("CameraMove");
    registerType<DeleteObject>("DeleteObject");
    registerType<LineRend>("LineRend");
    registerType<RotationCenter>("RotationCenter");
    registerType<RotatorObjectGame5Traffic>("RotatorObjectGame5Traffic");
    ContentValidators::add("traffic levels", validateTrafficContent);
}

}  // namespace mh
