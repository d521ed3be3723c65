/*
 * Builds the level at wake-up, counts correctly turned route tiles and releases the truck when the
 * count matches the route. The plus and minus methods change one sum and end in the same test.
 * That test sets moveTruckPlayer and plays the motor sound; the completion panel is shown by a
 * separate call.
 */
#include "games/roadtiles/controller_game4.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/registry.h"
#include "games/roadtiles/render_ground.h"
#include "shell/level_store.h"
#include "shell/sound_manager.h"

namespace mh {

void ControllerGame4::describe(TypeInfo<ControllerGame4>& t) {
    t.field("_trackModel", &ControllerGame4::_trackModel);
    t.field("levelCauntText", &ControllerGame4::levelCauntText);
    t.field("_levelComplete", &ControllerGame4::_levelComplete);
    t.field("levelCompleteText", &ControllerGame4::levelCompleteText);
    t.field("_buildPoint", &ControllerGame4::_buildPoint);
    t.field("_levelGame", &ControllerGame4::_levelGame);
    t.method("CauntTrackPlus", &ControllerGame4::CauntTrackPlus);
    t.method("CauntTrackMinus", &ControllerGame4::CauntTrackMinus);
    t.method("LevelComplete", &ControllerGame4::LevelComplete);
    t.method("PrintCaunt", &ControllerGame4::PrintCaunt);
}

void ControllerGame4::onWake() {
    const int level = applyFirstStart(keys::Game4Petnashki);
    if (levelCauntText) levelCauntText->setText("LEVEL " + std::to_string(level));
    // Built at wake-up so that the tagged tiles exist when onStart collects them.
    newlevelGame = buildLevelFromTable(_levelGame, level, _buildPoint.get());
    sumTrack_ = 0;
}

void ControllerGame4::onStart() {
    collectRoute();
    if (_levelComplete) _levelComplete->setActive(false);
    // An empty list is skipped, as it has no index to draw.
    if (!_trackModel.empty()) showOneVariant(_trackModel, Random::range(0, static_cast<int>(_trackModel.size())));
}

void ControllerGame4::collectRoute() {
    // Runs once, from onStart or the first count, whichever comes first. A second run would clear
    // moveTruckPlayer and halt a truck already released.
    if (collected_) return;
    collected_ = true;
    _trackMove.clear();
    for (SceneObject* o : findAllByTag("Track")) _trackMove.emplace_back(o);
    moveTruckPlayer = false;
}

void ControllerGame4::CauntTrackPlus() {
    sumTrack_ = sumTrack_ + 1;
    completionTest();
}

void ControllerGame4::CauntTrackMinus() {
    sumTrack_ = sumTrack_ - 1;
    completionTest();
}

void ControllerGame4::completionTest() {
    // Comes before the comparison, so a tile that reports before onStart is not measured against
    // an uncollected route.
    collectRoute();
    // Equality: a count past the number of tiles (a right tile tapped again)
    // does not set the truck off a second time.
    if (sumTrack_ != routeTiles()) return;
    moveTruckPlayer = true;
    Log::debug("Move Truck Player");
    SoundManager::play(FxTypes::MOTOR);
}

void ControllerGame4::LevelComplete() {
    if (_levelComplete) _levelComplete->setActive(true);
}

// Logs the tiles found and the current sum, the two numbers to compare when a truck does not set
// off.
void ControllerGame4::PrintCaunt() {
    Log::debug(std::to_string(_trackMove.size()) + "_trackMove");
    Log::debug(std::to_string(sumTrack_) + "_sumTrack");
}

}  // namespace mh
