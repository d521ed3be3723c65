#include "games/traffic/game_manager_game5_traffic.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "games/runner/car_controller.h"
#include "games/traffic/move_player_traffic.h"
#include "shell/speed_text.h"

namespace mh {

void GameManagerGame5Traffic::describe(TypeInfo<GameManagerGame5Traffic>& t) {
    t.field("_levelComplete", &GameManagerGame5Traffic::_levelComplete);
    t.field("_levelRestart", &GameManagerGame5Traffic::_levelRestart);
    t.field("_taptoPlay", &GameManagerGame5Traffic::_taptoPlay);
    t.field("_taptoStopCar", &GameManagerGame5Traffic::_taptoStopCar);
    t.field("coinText", &GameManagerGame5Traffic::coinText);
    t.field("speedCaunt", &GameManagerGame5Traffic::speedCaunt);
    t.field("crashEffect", &GameManagerGame5Traffic::crashEffect);
    t.field("crashReason", &GameManagerGame5Traffic::crashReason);
    t.field("_numberCoin", &GameManagerGame5Traffic::_numberCoin);
    t.method("StartGameTraffic", &GameManagerGame5Traffic::StartGameTraffic);
    t.method("LevelCompletePause", &GameManagerGame5Traffic::LevelCompletePause);
    t.method("LevelComplete", &GameManagerGame5Traffic::LevelComplete);
    t.method("LevelRestart", &GameManagerGame5Traffic::LevelRestart);
    t.method("CoinСount", &GameManagerGame5Traffic::CoinСount);
    t.method("SpeedСount", &GameManagerGame5Traffic::SpeedСount);
}

// Subscribed while enabled (and removed in the same order), so the manager
// of an unloaded scene hears nothing.
void GameManagerGame5Traffic::onEnable() {
    MovePlayerTraffic::OnGameOver.subscribe(this, &GameManagerGame5Traffic::LevelCompletePause);
    MovePlayerTraffic::OnGameRestart.subscribe(this, &GameManagerGame5Traffic::LevelRestart);
    MovePlayerTraffic::OnCoin.subscribe(this, &GameManagerGame5Traffic::CoinСount);
    CarController::OnSpeed.subscribe(this, &GameManagerGame5Traffic::SpeedСount);
}

void GameManagerGame5Traffic::onDisable() {
    MovePlayerTraffic::OnGameOver.unsubscribe(this, &GameManagerGame5Traffic::LevelCompletePause);
    MovePlayerTraffic::OnGameRestart.unsubscribe(this, &GameManagerGame5Traffic::LevelRestart);
    MovePlayerTraffic::OnCoin.unsubscribe(this, &GameManagerGame5Traffic::CoinСount);
    CarController::OnSpeed.unsubscribe(this, &GameManagerGame5Traffic::SpeedСount);
}

void GameManagerGame5Traffic::onStart() {
    applyFirstStart(keys::Game9TrafficRun);
    if (readKey(keys::CoinGame5) == 0) storeKey(keys::CoinGame5, 0);  // so the key exists
    endPanels_.hideBoth();
    coins_.showStored();
    // The raw cap at start (12.5 shows as 12.5); rounded once the speed event comes.
    if (speedCaunt) speedCaunt->setText(speedText(CarController::m_Topspeed));
    if (_taptoPlay) _taptoPlay->setActive(true);
    if (_taptoStopCar) _taptoStopCar->setActive(false);
    MovePlayerTraffic::stopGame = true;
}

void GameManagerGame5Traffic::StartGameTraffic() {
    OnStartGame.raise();
    if (_taptoPlay) _taptoPlay->setActive(false);
    if (_taptoStopCar) _taptoStopCar->setActive(true);
}

void GameManagerGame5Traffic::CoinСount() {
    coins_.addCoinTakenBy("Player");
}

void GameManagerGame5Traffic::SpeedСount() {
    if (speedCaunt) speedCaunt->setText(roundedSpeedText(CarController::m_Topspeed));
}

// A level shows one end panel: whichever of the finish and a crash came
// first decides it. The car still raises the later event (a ship may hit
// the car standing at the finish); only the second panel is left out.
void GameManagerGame5Traffic::LevelCompletePause() {
    if (endPanels_.decide(Outcome::Won)) invokeLater(this, "LevelComplete", kCompletePause);
}

void GameManagerGame5Traffic::LevelComplete() {
    endPanels_.show(Outcome::Won);
}

void GameManagerGame5Traffic::LevelRestart() {
    if (crashEffect && endPanels_.open()) crashEffect->playOn("Player");
    endPanels_.lose(crashReason);
}

}  // namespace mh
