/*
 * Turns the events of trucks and parking spots into one outcome for the level. Spot entries and
 * finished drives raise separate counters, which are compared when the last drive ends, while a
 * crash can decide the level before that. The outcome is fixed at once, but a win or crash panel
 * appears only after a pause, through a method called by name. The counters start from the trucks
 * found in onStart.
 */
#include "games/parking/game_manager_game11.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "games/parking/car_object.h"
#include "games/parking/park_truck.h"
#include "shell/tutorial_hand.h"

namespace mh {

void GameManagerGame11DrawDrive::describe(TypeInfo<GameManagerGame11DrawDrive>& t) {
    t.field("_levelComplete", &GameManagerGame11DrawDrive::_levelComplete);
    t.field("_levelRestart", &GameManagerGame11DrawDrive::_levelRestart);
    t.field("levelText", &GameManagerGame11DrawDrive::levelText);
    t.field("coinText", &GameManagerGame11DrawDrive::coinText);
    t.field("crashEffect", &GameManagerGame11DrawDrive::crashEffect);
    t.field("crashReason", &GameManagerGame11DrawDrive::crashReason);
    t.field("missedReason", &GameManagerGame11DrawDrive::missedReason);
    t.method("LevelComplete", &GameManagerGame11DrawDrive::LevelComplete);
    t.method("LevelRestart", &GameManagerGame11DrawDrive::LevelRestart);
    t.method("LevelCompletePause", &GameManagerGame11DrawDrive::LevelCompletePause);
    t.method("LevelFinish", &GameManagerGame11DrawDrive::LevelFinish);
    t.method("LevelRestartPause", &GameManagerGame11DrawDrive::LevelRestartPause);
    t.method("CoinСount", &GameManagerGame11DrawDrive::CoinСount);
}

// The events are static and outlive this component, so each subscription here needs its match in
// onDisable.
void GameManagerGame11DrawDrive::onEnable() {
    ParkTruck::OnGameOver.subscribe(this, &GameManagerGame11DrawDrive::LevelCompletePause);
    CarObject::OnTruckFinish.subscribe(this, &GameManagerGame11DrawDrive::LevelFinish);
    CarObject::OnGameRestart.subscribe(this, &GameManagerGame11DrawDrive::LevelRestartPause);
    CarObject::OnCoin.subscribe(this, &GameManagerGame11DrawDrive::CoinСount);
}

void GameManagerGame11DrawDrive::onDisable() {
    ParkTruck::OnGameOver.unsubscribe(this, &GameManagerGame11DrawDrive::LevelCompletePause);
    CarObject::OnTruckFinish.unsubscribe(this, &GameManagerGame11DrawDrive::LevelFinish);
    CarObject::OnGameRestart.unsubscribe(this, &GameManagerGame11DrawDrive::LevelRestartPause);
    CarObject::OnCoin.unsubscribe(this, &GameManagerGame11DrawDrive::CoinСount);
}

void GameManagerGame11DrawDrive::onStart() {
    const int level = applyFirstStart(keys::Game11DrawDrive);
    if (level == 1) {
        educationGame = getComponent<EducationGame11DrawDrive>();
        if (educationGame) educationGame->setEnabled(true);
    }
    if (levelText) levelText->setText("LEVEL " + std::to_string(level));
    endPanels_.hideBoth();
    _countTruck.clear();
    // The generator builds the level on wake, so the tagged trucks already exist; this count is
    // the target LevelFinish waits for.
    for (SceneObject* o : findAllByTag("Truck")) _countTruck.emplace_back(o);
    _startcountTruck = static_cast<int>(_countTruck.size());
    _finishcountTruck = 0;
    _movefinishTruck = 0;
    coins_.showStored();
}

void GameManagerGame11DrawDrive::LevelCompletePause() {
    _finishcountTruck = _finishcountTruck + 1;
}

void GameManagerGame11DrawDrive::LevelFinish() {
    _movefinishTruck = _movefinishTruck + 1;
    // With three trucks the first two finishes return here and the third goes on. Spot entries
    // must be counted by then, as nothing compares the counters again.
    if (_movefinishTruck != _startcountTruck) return;
    if (!endPanels_.open()) return;  // decided already: the first outcome stands
    // With three trucks, 3 parked wins and 2 parked loses at once. A count of 4 would match
    // neither branch, so a spot may report its truck only once.
    if (_finishcountTruck == _movefinishTruck) {
        endPanels_.decide(Outcome::Won);
        invokeLater(this, "LevelComplete", kWinPause);
    } else if (_finishcountTruck < _startcountTruck) {
        endPanels_.lose(missedReason);
    }
}

void GameManagerGame11DrawDrive::LevelRestartPause() {
    // One crash raises the event on each truck it touches; one panel follows.
    if (!endPanels_.decide(Outcome::Lost)) return;
    if (crashEffect) crashEffect->playAt(CarObject::lastCrashPoint);
    endPanels_.setReason(crashReason);
    // The outcome is already decided, so a truck finishing during this pause cannot change it.
    invokeLater(this, "LevelRestart", kCrashPause);
}

void GameManagerGame11DrawDrive::CoinСount() {
    coins_.addCoinFrom(CarObject::lastCoinPoint);
}

void GameManagerGame11DrawDrive::LevelComplete() {
    endPanels_.show(Outcome::Won);
}

void GameManagerGame11DrawDrive::LevelRestart() {
    endPanels_.show(Outcome::Lost);
}

}  // namespace mh
