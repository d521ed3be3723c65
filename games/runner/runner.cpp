#include "games/runner/runner.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/files.h"
#include "engine/data/registry.h"
#include "engine/data/scene_data.h"
#include "games/runner/button_manager_menu3.h"
#include "games/runner/camera_control_game3.h"
#include "games/runner/camera_follow.h"
#include "games/runner/followed_car_switch.h"
#include "games/runner/car_controller.h"
#include "games/runner/car_generator_game3.h"
#include "games/runner/car_script_cgcs.h"
#include "games/runner/car_script_cgcs_hummer.h"
#include "games/runner/car_user_control.h"
#include "games/runner/coin_contact.h"
#include "games/runner/delete_obstacles.h"
#include "games/runner/game_manager_game3.h"
#include "games/runner/hold_virtual_axis.h"
#include "games/runner/obstacle_rendering.h"
#include "games/runner/rotator_object.h"
#include "games/runner/tile_generator.h"
#include "games/runner/touch_hold_accelerate.h"
#include "games/runner/trap.h"
#include "games/runner/trek_obstr_contakt.h"

namespace mh {

namespace {

using nlohmann::json;

// The fields of the first component of a type anywhere in a scene's tree.
const json* findComponentFields(const json& object, const std::string& type, std::string& path,
                                const std::string& parent = {}) {
    if (!object.is_object()) return nullptr;
    const std::string here =
        parent.empty() ? object.value("name", std::string()) : parent + "/" + object.value("name", std::string());
    if (auto comps = object.find("components"); comps != object.end() && comps->is_array())
        for (const json& c : *comps)
            if (c.is_object() && c.value("type", std::string()) == type) {
                path = here;
                auto f = c.find("fields");
                return f != c.end() && f->is_object() ? &*f : nullptr;
            }
    if (auto kids = object.find("children"); kids != object.end() && kids->is_array())
        for (const json& child : *kids)
            if (const json* f = findComponentFields(child, type, path, here)) return f;
    return nullptr;
}

const json* sceneComponent(ContentLibrary& content, const std::string& scene, const std::string& type, json& doc,
                           std::string& file, std::string& path) {
    if (content.buildIndexOf(scene) < 0) return nullptr;
    file = content.contentDir() + "/scenes/" + scene + ".json";
    std::string text;
    std::vector<DataError> ignored;  // the loader's own check reports unreadable files
    if (!readTextFile(file, text) || !parseJsonText(text, file, doc, ignored) || !doc.is_object()) return nullptr;
    auto roots = doc.find("objects");
    if (roots == doc.end() || !roots->is_array()) return nullptr;
    for (const json& root : *roots)
        if (const json* f = findComponentFields(root, type, path)) return f;
    return nullptr;
}

template <class F>
void walk(const ObjectDesc& o, F&& f) {
    f(o);
    for (const ObjectDesc& c : o.children) walk(c, f);
}

void checkFinishTile(ContentLibrary& content, const std::string& file, const std::string& path, const json& fields,
                     std::vector<DataError>& errors) {
    const json finish = fields.value("tileFinish", json());
    if (!finish.is_object() || !finish.contains("template") || !finish["template"].is_string()) {
        errors.push_back({file, path, "TileGeneratorGame3", "tileFinish", "expected the finish tile's template"});
        return;
    }
    std::vector<DataError> loadErrors;  // reported by the loader's own pass
    auto prefab = content.templateByPath(finish["template"].get<std::string>(), loadErrors);
    if (!prefab) return;
    bool finishBox = false, finishObject = false;
    walk(prefab->root, [&](const ObjectDesc& o) {
        if (o.name == "Finish") finishObject = true;
        if (o.tag != "FinishBox") return;
        for (const ComponentDesc& c : o.components)
            if (c.type && c.type->name.find("Collider") != std::string::npos) finishBox = true;
    });
    if (!finishBox)
        errors.push_back({prefab->file, "", "", "", "the finish tile needs a collider tagged \"FinishBox\""});
    if (!finishObject) errors.push_back({prefab->file, "", "", "", "the finish tile needs an object named \"Finish\""});
}

}  // namespace

void validateRunnerContent(ContentLibrary& content, std::vector<DataError>& errors) {
    json levelDoc, carDoc, menuDoc;
    std::string levelFile, menuFile, genPath, carPath, menuPath;
    if (const json* gen = sceneComponent(content, "Game3Level", "TileGeneratorGame3", levelDoc, levelFile, genPath))
        checkFinishTile(content, levelFile, genPath, *gen, errors);
    const json* cars = sceneComponent(content, "Game3Level", "CarGeneratorGame3", carDoc, levelFile, carPath);
    const json* menu = sceneComponent(content, "Game3Menu", "ButtonManagerMenu3", menuDoc, menuFile, menuPath);
    if (cars && menu) {
        const std::size_t levelCars = cars->value("_levelCar", json::array()).size();
        const std::size_t menuCars = menu->value("_levelMenuGame3", json::array()).size();
        // The menu stores an index into the level's table: it must reach every shown car.
        if (levelCars < menuCars)
            errors.push_back({levelFile, carPath, "CarGeneratorGame3", "_levelCar",
                              "expected at least " + std::to_string(menuCars) +
                                  " cars (the menu shows that many), got " + std::to_string(levelCars)});
    }
}

void registerRunnerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerEnum<CarDriveType>({{"FrontWheelDrive", CarDriveType::FrontWheelDrive},
                                {"BackWheelDrive", CarDriveType::BackWheelDrive},
                                {"FourWheelDrive", CarDriveType::FourWheelDrive}});
    registerEnum<SpeedType>({{"MPH", SpeedType::MPH}, {"KPH", SpeedType::KPH}});
    registerEnum<InputType>({{"Keyboard", InputType::Keyboard}, {"Mobile", InputType::Mobile}});
    registerType<CarController>("CarController");
    registerType<CarUserControl>("CarUserControl");
    registerType<HoldVirtualAxis>("HoldVirtualAxis");
    registerType<TouchHoldAccelerate>("TouchHoldAccelerate");
    registerType<Trap>("Trap");
    registerType<TileGeneratorGame3>("TileGeneratorGame3");
    registerType<TileGeneratorGame6Planet>("TileGeneratorGame6Planet");
    registerType<ObstacleRendering>("ObstacleRendering");
    registerType<GameManagerGame3>("GameManagerGame3");
    registerType<CoinContact>("CoinContact");
    registerType<DeleteObstacles>("DeleteObstacles");
    registerType<TrekObstrContakt>("TrekObstrContakt");
    registerType<RotatorObject>("RotatorObject");
    registerType<ButtonManagerMenu3>("ButtonManagerMenu3");
    registerType<CarGeneratorGame3>("CarGeneratorGame3");
    registerType<CarScriptCgcs>("CarScriptCgcs");
    registerType<CarScriptCgcsHummer>("CarScriptCgcsHummer");
    registerType<CameraControlGame3>("CameraControlGame3");
    registerType<CameraFollow>("CameraFollow");
    registerType<FollowedCarSwitch>("FollowedCarSwitch");
    ContentValidators::add("runner content", validateRunnerContent);
}

}  // namespace mh
