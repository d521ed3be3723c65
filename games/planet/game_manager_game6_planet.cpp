/*
 * Turns the flyer's static events into coin totals and end panels. Start-up settles the stored
 * level first, then derives the tutorial, the hidden panels and both captions from stored values.
 * After that the flyer drives everything through the three events: coins go to the text, the store
 * and the sound, while both endings meet in one latch.
 */
#include "games/planet/game_manager_game6_planet.h"

#include <string>

#include "engine/data/registry.h"
#include "games/planet/planeta_player_controller.h"
#include "shell/level_store.h"
#include "shell/sound_manager.h"

namespace mh {

void GameManagerGame6Planet::describe(TypeInfo<GameManagerGame6Planet>& t) {
    t.field("_levelComplete", &GameManagerGame6Planet::_levelComplete);
    t.field("_levelRestart", &GameManagerGame6Planet::_levelRestart);
    t.field("coinText", &GameManagerGame6Planet::coinText);
    t.field("levelText", &GameManagerGame6Planet::levelText);
    t.field("_numberCoin", &GameManagerGame6Planet::_numberCoin);
    // The second capital C of this name is a Cyrillic letter, in the string and in the method
    // alike, so the name typed in Latin letters would not match.
    t.method("CoinСount", &GameManagerGame6Planet::CoinСount);
    t.method("LevelComplete", &GameManagerGame6Planet::LevelComplete);
    t.method("LevelRestart", &GameManagerGame6Planet::LevelRestart);
}

// Subscribed while enabled, so a manager of an unloaded scene is never called.
void GameManagerGame6Planet::onEnable() {
    Planeta_PlayerController::OnGameOver.subscribe(this, &GameManagerGame6Planet::LevelComplete);
    Planeta_PlayerController::OnGameRestart.subscribe(this, &GameManagerGame6Planet::LevelRestart);
    Planeta_PlayerController::OnCoin.subscribe(this, &GameManagerGame6Planet::CoinСount);
}

// Mirrors onEnable pair by pair; the events are static and outlive the scene, so a subscription
// left behind would point at a dead manager.
void GameManagerGame6Planet::onDisable() {
    Planeta_PlayerController::OnGameOver.unsubscribe(this, &GameManagerGame6Planet::LevelComplete);
    Planeta_PlayerController::OnGameRestart.unsubscribe(this, &GameManagerGame6Planet::LevelRestart);
    Planeta_PlayerController::OnCoin.unsubscribe(this, &GameManagerGame6Planet::CoinСount);
}

void GameManagerGame6Planet::onStart() {
    // Runs before the key is read, so the tutorial test and the caption see the settled level.
    applyFirstStart(keys::Game6MovePlanet);
    if (readKey(keys::Game6MovePlanet) == 1) {
        educationGame = getComponent<EducationGame6MovePlanet>();
        if (educationGame) educationGame->setEnabled(true);
    }
    if (_levelComplete) _levelComplete->setActive(false);
    if (_levelRestart) _levelRestart->setActive(false);
    // The count continues from the stored total, not from zero.
    _numberCoin = readKey(keys::CoinGame6);
    if (coinText) coinText->setText(std::to_string(_numberCoin));
    if (levelText) levelText->setText("Level " + std::to_string(readKey(keys::Game6MovePlanet)));
}

void GameManagerGame6Planet::CoinСount() {
    _numberCoin = _numberCoin + 1;
    if (coinText) coinText->setText(std::to_string(_numberCoin));
    // Stored at each coin, so leaving the flight midway keeps what was collected.
    storeKey(keys::CoinGame6, _numberCoin);
    SoundManager::play(FxTypes::COIN);
}

void GameManagerGame6Planet::LevelComplete() {
    showPanel(_levelComplete.get());
}

void GameManagerGame6Planet::LevelRestart() {
    showPanel(_levelRestart.get());
}

void GameManagerGame6Planet::showPanel(SceneObject* panel) {
    if (panelShown_) return;
    // Latched even when the panel is unset, so a later event cannot show the other one.
    panelShown_ = true;
    if (panel) panel->setActive(true);
}

}  // namespace mh
