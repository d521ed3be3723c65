/*
 * Makes the runner's components known to the engine by name and adds the checks that its scene
 * data must pass. Registration runs once and also installs two validators. The main one looks up
 * components in the level and menu scenes by their registered names, inspects the finish tile's
 * template and compares the two car lists. Problems are appended to the caller's error list rather
 * than stopping the run, so one pass can report several.
 */
#include "games/runner/runner.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/content_query.h"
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
#include "games/runner/runner_engine_sound.h"
#include "games/runner/tile_generator.h"
#include "games/runner/touch_hold_accelerate.h"
#include "games/runner/trap.h"
#include "games/runner/trek_obstr_contakt.h"
#include "shell/content_checks.h"

namespace mh {

namespace {

using nlohmann::json;

// Visits an object first and then its children, depth first. The callback is passed on by
// reference, so what it gathers is kept across the whole tree; it cannot end the walk early.
template <class F>
void walk(const ObjectDesc& o, F&& f) {
    f(o);
    for (const ObjectDesc& c : o.children) walk(c, f);
}

// Checks that the generator's finish tile has the two things a level end needs. They may sit on
// different objects anywhere in the template's tree, and each one missing gives its own error.
void checkFinishTile(ContentLibrary& content, const FoundComponent& generator, std::vector<DataError>& errors) {
    const json& finish = generator.value("tileFinish");
    // The order of the tests matters: the key may be looked up only in an object, and reading a
    // missing key of a const json value is undefined.
    if (!finish.is_object() || !finish.contains("template") || !finish["template"].is_string()) {
        errors.push_back(generator.error("tileFinish", "expected the finish tile's template"));
        return;
    }
    std::vector<DataError> loadErrors;  // reported by the loader's own pass
    auto prefab = content.templateByPath(finish["template"].get<std::string>(), loadErrors);
    // A template that fails to load ends the check without an error here, which avoids reporting
    // it twice.
    if (!prefab) return;
    bool finishBox = false, finishObject = false;
    walk(prefab->root, [&](const ObjectDesc& o) {
        if (o.name == "Finish") finishObject = true;
        // Leaves only this object's visit; the walk goes on. The name test stands above it so that
        // an untagged "Finish" object still counts.
        if (o.tag != "FinishBox") return;
        // The collider must be on the tagged object itself, not on a child. Any type with
        // "Collider" in its name will do, such as WheelCollider; components without a type are
        // skipped.
        for (const ComponentDesc& c : o.components)
            if (c.type && c.type->name.find("Collider") != std::string::npos) finishBox = true;
    });
    if (!finishBox)
        errors.push_back({prefab->file, "", "", "", "the finish tile needs a collider tagged \"FinishBox\""});
    if (!finishObject) errors.push_back({prefab->file, "", "", "", "the finish tile needs an object named \"Finish\""});
}

}  // namespace

// Checks the finish tile and the car lists independently, so an error in one does not hide the
// other.
void validateRunnerContent(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    // The first of each, as the level and the menu use them.
    if (auto generators = query.inScene("Game3Level", "TileGeneratorGame3"); !generators.empty())
        checkFinishTile(content, generators.front(), errors);
    const auto cars = query.inScene("Game3Level", "CarGeneratorGame3");
    const auto menus = query.inScene("Game3Menu", "ButtonManagerMenu3");
    // With either side absent there is nothing to compare, and front() on an empty list would be
    // undefined.
    if (cars.empty() || menus.empty()) return;
    // A value that is not an array counts as no cars.
    auto length = [](const json& list) { return list.is_array() ? list.size() : 0; };
    const std::size_t levelCars = length(cars.front().value("_levelCar"));
    // With 5 cars on the menu and 4 in the level, the last menu index, 4, would lie past the
    // level's indices 0 to 3, so the check fails. Extra level cars are accepted.
    const std::size_t menuCars = length(menus.front().value("_levelMenuGame3"));
    // The menu stores an index into the level's table: it must reach every shown car.
    if (levelCars < menuCars)
        errors.push_back(cars.front().error("_levelCar", "expected at least " + std::to_string(menuCars) +
                                                             " cars (the menu shows that many), got " +
                                                             std::to_string(levelCars)));
}

// Later calls return at once, so types and validators are not added twice.
void registerRunnerTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The enums come ahead of the components with fields of these types: CarController holds the
    // first two, CarUserControl the third.
    registerEnum<CarDriveType>({{"FrontWheelDrive", CarDriveType::FrontWheelDrive},
                                {"BackWheelDrive", CarDriveType::BackWheelDrive},
                                {"FourWheelDrive", CarDriveType::FourWheelDrive}});
    registerEnum<SpeedType>({{"MPH", SpeedType::MPH}, {"KPH", SpeedType::KPH}});
    registerEnum<InputType>({{"Keyboard", InputType::Keyboard}, {"Mobile", InputType::Mobile}});
    // The quoted names are also lookup keys. If TileGeneratorGame3, CarGeneratorGame3 or
    // ButtonManagerMenu3 were renamed here alone, the queries above would find nothing and their
    // checks would be skipped without an error.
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
    registerType<RunnerEngineSound>("RunnerEngineSound");
    ContentValidators::add("runner content", validateRunnerContent);
    // The field is named as text, so it must stay the same as in GameManagerGame3::describe. Its
    // value is the reason handed to the restart panel.
    ContentValidators::add("runner loss reasons", [](ContentLibrary& content, std::vector<DataError>& errors) {
        checkLossReasons(content, "GameManagerGame3", {"crashReason"}, errors);
    });
}

}  // namespace mh
