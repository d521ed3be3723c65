/*
 * Turns the static events of the rider and the cars into what the player sees and hears on a
 * level: end panels, coin count, speed text and the respawn flash. Enabling subscribes five
 * handlers and disabling removes the same five; start puts the panels and texts in their first
 * state. The events pass no values here, so the speed handler reads the shared cap itself.
 */
#include "games/runner/game_manager_game3.h"

#include "engine/data/registry.h"
#include "engine/tween/tween.h"
#include "games/runner/car_controller.h"
#include "games/runner/touch_hold_accelerate.h"
#include "shell/pop_in.h"
#include "shell/sound_manager.h"
#include "shell/speed_text.h"

namespace mh {

void GameManagerGame3::describe(TypeInfo<GameManagerGame3>& t) {
    t.field("_levelComplete", &GameManagerGame3::_levelComplete);
    t.field("_levelRestart", &GameManagerGame3::_levelRestart);
    t.field("coinText", &GameManagerGame3::coinText);
    t.field("speedCaunt", &GameManagerGame3::speedCaunt);
    t.field("respawnFade", &GameManagerGame3::respawnFade);
    t.field("crashEffect", &GameManagerGame3::crashEffect);
    t.field("crashReason", &GameManagerGame3::crashReason);
    t.method("SpeedСount", &GameManagerGame3::SpeedСount);
    t.method("CoinСount", &GameManagerGame3::CoinСount);
    t.method("LevelComplete", &GameManagerGame3::LevelComplete);
    t.method("LevelRestart", &GameManagerGame3::LevelRestart);
}

// Subscribed while enabled, so a manager of an unloaded scene is never called.
void GameManagerGame3::onEnable() {
    TouchHoldAccelerate::OnGameOver.subscribe(this, &GameManagerGame3::LevelComplete);
    TouchHoldAccelerate::OnGameRestart.subscribe(this, &GameManagerGame3::LevelRestart);
    TouchHoldAccelerate::OnRespawn.subscribe(this, &GameManagerGame3::Respawned);
    TouchHoldAccelerate::OnCoin.subscribe(this, &GameManagerGame3::CoinСount);
    CarController::OnSpeed.subscribe(this, &GameManagerGame3::SpeedСount);
}

// Each subscription in onEnable needs its match here, because the static events outlive this
// manager.
void GameManagerGame3::onDisable() {
    TouchHoldAccelerate::OnGameOver.unsubscribe(this, &GameManagerGame3::LevelComplete);
    TouchHoldAccelerate::OnGameRestart.unsubscribe(this, &GameManagerGame3::LevelRestart);
    TouchHoldAccelerate::OnRespawn.unsubscribe(this, &GameManagerGame3::Respawned);
    TouchHoldAccelerate::OnCoin.unsubscribe(this, &GameManagerGame3::CoinСount);
    CarController::OnSpeed.unsubscribe(this, &GameManagerGame3::SpeedСount);
}

void GameManagerGame3::onStart() {
    endPanels_.hideBoth();
    coins_.showStored();
    // If the car has not started yet, this shows the cap left from before; the next OnSpeed
    // replaces it.
    if (speedCaunt) speedCaunt->setText(speedText(CarController::m_Topspeed));
}

void GameManagerGame3::SpeedСount() {
    // The number is the shared cap, not the car's measured speed.
    if (speedCaunt) speedCaunt->setText(roundedSpeedText(CarController::m_Topspeed));
}

void GameManagerGame3::CoinСount() {
    coins_.addCoinTakenBy("Player");
    if (PopIn* pop = coinText ? coinText->getComponent<PopIn>() : nullptr) pop->Pop();
}

void GameManagerGame3::Respawned() {
    // Comes before the image test, so a scene without a fade image still gets the sound.
    SoundManager::play(FxTypes::CARBREAK);
    Image* fade = respawnFade.get();
    if (!fade) return;
    // Without this, a second respawn during the 0.6 second fade would leave two tweens writing the
    // same alpha.
    killTweensOf(*fade);
    tweenFloat(*fade, 0.7f, 0, 0.6f, [fade](float a) { fade->color.a = a; });
}

// The first outcome stands: a car still held after a contact box may yet
// reach the finish; that is not a win.
void GameManagerGame3::LevelComplete() {
    endPanels_.end(EndPanels::Outcome::Won);
}

void GameManagerGame3::LevelRestart() {
    // open() is asked before lose(), since lose() settles the outcome and could change the answer.
    if (crashEffect && endPanels_.open()) crashEffect->playOn("Player");
    endPanels_.lose(crashReason);
}

}  // namespace mh
