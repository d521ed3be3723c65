/*
 * Turns the flyer's static events into the coin total and the end panel. The manager listens only
 * while enabled; on start it settles the stored level counter, then reads it for the tutorial and
 * the caption. From then on the events drive it, and both outcomes go through the same end panels.
 */
#include "games/planet/game_manager_game6_planet.h"

#include <string>

#include "engine/data/registry.h"
#include "games/planet/planeta_player_controller.h"

namespace mh {

void GameManagerGame6Planet::describe(TypeInfo<GameManagerGame6Planet>& t) {
    t.field("_levelComplete", &GameManagerGame6Planet::_levelComplete);
    t.field("_levelRestart", &GameManagerGame6Planet::_levelRestart);
    t.field("coinText", &GameManagerGame6Planet::coinText);
    t.field("levelText", &GameManagerGame6Planet::levelText);
    t.field("crashEffect", &GameManagerGame6Planet::crashEffect);
    t.field("crashReason", &GameManagerGame6Planet::crashReason);
    t.field("_numberCoin", &GameManagerGame6Planet::_numberCoin);
    // The С in the middle of this string is Cyrillic, as in the method's own name; retyped with a
    // Latin C it would register a different name.
    t.method("CoinСount", &GameManagerGame6Planet::CoinСount);
    t.method("LevelComplete", &GameManagerGame6Planet::LevelComplete);
    t.method("LevelRestart", &GameManagerGame6Planet::LevelRestart);
}

// Subscribed while enabled, so a manager of an unloaded scene is never called.
void GameManagerGame6Planet::onEnable() {
    // Despite its name, OnGameOver reports the win: it leads to LevelComplete, while OnGameRestart
    // reports the crash.
    Planeta_PlayerController::OnGameOver.subscribe(this, &GameManagerGame6Planet::LevelComplete);
    Planeta_PlayerController::OnGameRestart.subscribe(this, &GameManagerGame6Planet::LevelRestart);
    Planeta_PlayerController::OnCoin.subscribe(this, &GameManagerGame6Planet::CoinСount);
}

// Mirrors onEnable pair by pair, so an event added there needs its line here too.
void GameManagerGame6Planet::onDisable() {
    Planeta_PlayerController::OnGameOver.unsubscribe(this, &GameManagerGame6Planet::LevelComplete);
    Planeta_PlayerController::OnGameRestart.unsubscribe(this, &GameManagerGame6Planet::LevelRestart);
    Planeta_PlayerController::OnCoin.unsubscribe(this, &GameManagerGame6Planet::CoinСount);
}

void GameManagerGame6Planet::onStart() {
    // Must come before both reads of the counter below.
    applyFirstStart(keys::Game6MovePlanet);
    if (readKey(keys::Game6MovePlanet) == 1) {
        educationGame = getComponent<EducationGame6MovePlanet>();
        if (educationGame) educationGame->setEnabled(true);
    }
    endPanels_.hideBoth();
    coins_.showStored();
    if (levelText) levelText->setText("Level " + std::to_string(readKey(keys::Game6MovePlanet)));
}

void GameManagerGame6Planet::CoinСount() {
    coins_.addCoinTakenBy("Player");
}

// One panel per level: the first outcome stands.
void GameManagerGame6Planet::LevelComplete() {
    endPanels_.end(EndPanels::Outcome::Won);
}

void GameManagerGame6Planet::LevelRestart() {
    // open() is asked before lose() runs, so the effect depends on the panels as they stood before
    // this crash. Without a crash effect the loss is still recorded.
    if (crashEffect && endPanels_.open()) crashEffect->playOn("Player");
    endPanels_.lose(crashReason);
}

}  // namespace mh
