/*
 * Runs the car menu: it shows one car at a time from a table of templates and starts the level
 * scene with the chosen one. _currentLevelMenu is the shared state: it is read from the stored
 * truck index at the start, moved by the arrow methods and used by CreateCars to build the car.
 * Browsing does not save the choice; StartLevelGame3 does.
 */
#include "games/runner/button_manager_menu3.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "shell/level_store.h"
#include "shell/sound_manager.h"
#include "engine/data/registry.h"

namespace mh {

void ButtonManagerMenu3::describe(TypeInfo<ButtonManagerMenu3>& t) {
    t.field("coinText", &ButtonManagerMenu3::coinText);
    t.field("levelCaunt", &ButtonManagerMenu3::levelCaunt);
    t.field("carName", &ButtonManagerMenu3::carName);
    t.field("_buildPoint", &ButtonManagerMenu3::_buildPoint);
    t.field("_levelMenuGame3", &ButtonManagerMenu3::_levelMenuGame3);
    t.field("_buttonRight", &ButtonManagerMenu3::_buttonRight);
    t.field("_buttonLeft", &ButtonManagerMenu3::_buttonLeft);
    t.method("RightMenuArena", &ButtonManagerMenu3::RightMenuArena);
    t.method("LeftMenuArena", &ButtonManagerMenu3::LeftMenuArena);
    t.method("StartLevelGame3", &ButtonManagerMenu3::StartLevelGame3);
}

void ButtonManagerMenu3::onStart() {
    // Comes before the level label below reads the same key.
    applyFirstStart(keys::levelTruckGame3);
    // Storing the 0 that is read creates the key on a first run.
    if (readKey(keys::CoinGame3) == 0) storeKey(keys::CoinGame3, 0);
    if (readKey(keys::CurrentTruck) == 0) storeKey(keys::CurrentTruck, 0);
    _currentLevelMenu = readKey(keys::CurrentTruck);
    if (coinText) coinText->setText(std::to_string(readKey(keys::CoinGame3)));
    if (levelCaunt) levelCaunt->setText(std::to_string(readKey(keys::levelTruckGame3)));
    CreateCars();
}

// Builds the car for the current index but does not remove the previous one, so the arrow methods
// destroy it first. With an empty table, no build point or an empty entry, nothing is built and
// the name label keeps its text.
void ButtonManagerMenu3::CreateCars() {
    // A stored index past the table (a table edited shorter) shows the first car.
    if (_currentLevelMenu < 0 || _currentLevelMenu >= static_cast<int>(_levelMenuGame3.size())) _currentLevelMenu = 0;
    if (_levelMenuGame3.empty() || !_buildPoint) return;
    const Template& car = _levelMenuGame3[static_cast<std::size_t>(_currentLevelMenu)];
    if (!car) return;
    newObjLevel =
        instantiate(car, _buildPoint->transform().position() + Vec3{0, 1, 0}, Quat::identity(), _buildPoint.get());
    // The object takes the template's name, which the label then shows.
    newObjLevel->setName(car.name());
    if (carName) carName->setText(newObjLevel->name());
}

void ButtonManagerMenu3::RightMenuArena() {
    destroy(newObjLevel.get());
    const int count = static_cast<int>(_levelMenuGame3.size());
    if (_currentLevelMenu < count) _currentLevelMenu += 1;
    // Past the last car the index wraps: with three cars, 2 becomes 3, equals the count and turns
    // to 0.
    if (_currentLevelMenu == count) _currentLevelMenu = 0;
    Log::debug(std::to_string(_currentLevelMenu));
    CreateCars();
    SoundManager::play(FxTypes::BUTTONPRESS);
}

void ButtonManagerMenu3::LeftMenuArena() {
    destroy(newObjLevel.get());
    const int count = static_cast<int>(_levelMenuGame3.size());
    if (_currentLevelMenu < count) _currentLevelMenu -= 1;
    // Going left stops at the first car: 0 becomes -1 and is set back to 0, so the same car is
    // built again.
    if (_currentLevelMenu < 0) _currentLevelMenu = 0;
    Log::debug(std::to_string(_currentLevelMenu));
    CreateCars();
    SoundManager::play(FxTypes::BUTTONPRESS);
}

void ButtonManagerMenu3::StartLevelGame3() {
    SoundManager::play(FxTypes::BUTTONPRESS);
    // Stored before the scene change, so the new scene can read the chosen index.
    storeKey(keys::CurrentTruck, _currentLevelMenu);
    SceneManager::loadScene("Game3Level");
}

}  // namespace mh
