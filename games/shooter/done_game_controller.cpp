/*
 * Runs a shooter round: waves of hazards, the running score, the stored record and the end panels.
 * The start step resets the round and shows the tap prompt; no wave comes until StartGame launches
 * the SpawnWaves routine. Hits reach it through AddScore and GameOver, and GameOver merely raises
 * a flag that the routine reads between waves. When the routine sees it, it stores a new record,
 * fills the labels and opens the restart panel after a short delay.
 */
#include "games/shooter/done_game_controller.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/registry.h"
#include "shell/end_panels.h"
#include "shell/level_store.h"

namespace mh {

void Done_GameController::describe(TypeInfo<Done_GameController>& t) {
    t.field("hazards", &Done_GameController::hazards);
    t.field("spawnValues", &Done_GameController::spawnValues);
    t.field("hazardCount", &Done_GameController::hazardCount);
    t.field("spawnWait", &Done_GameController::spawnWait);
    t.field("startWait", &Done_GameController::startWait);
    t.field("waveWait", &Done_GameController::waveWait);
    t.field("scoreText", &Done_GameController::scoreText);
    t.field("highScoreText", &Done_GameController::highScoreText);
    t.field("runScoreText", &Done_GameController::runScoreText);
    t.field("_tapToStart", &Done_GameController::_tapToStart);
    t.field("_levelComplete", &Done_GameController::_levelComplete);
    t.field("_levelRestart", &Done_GameController::_levelRestart);
    t.field("destroyedReason", &Done_GameController::destroyedReason);
    t.method("StartGame", &Done_GameController::StartGame);
    t.method("AddScore", &Done_GameController::AddScore);
    t.method("GameOver", &Done_GameController::GameOver);
    t.method("UpdateScore", &Done_GameController::UpdateScore);
    t.method("LevelRestartPause", &Done_GameController::LevelRestartPause);
    t.method("LevelCompletePause", &Done_GameController::LevelCompletePause);
    t.method("LevelRestart", &Done_GameController::LevelRestart);
    t.method("LevelComplete", &Done_GameController::LevelComplete);
}

void Done_GameController::onStart() {
    if (readKey(keys::HighScoreGame2) == 0) storeKey(keys::HighScoreGame2, 0);  // creates the key
    highscore = readKey(keys::HighScoreGame2);
    score = 0;
    gameOver = false;
    restart = false;
    UpdateScore();
    if (_tapToStart) _tapToStart->setActive(true);
    if (_levelComplete) _levelComplete->setActive(false);
    if (_levelRestart) _levelRestart->setActive(false);
}

// Call it once per round: each call launches another wave loop over the same wave count and score.
void Done_GameController::StartGame() {
    if (_tapToStart) _tapToStart->setActive(false);
    startRoutine(this, SpawnWaves());
}

Routine Done_GameController::SpawnWaves() {
    co_await waitSeconds(startWait);
    for (;;) {
        ++wave;
        // The hook runs before the loop below reads hazardCount, so values it sets through
        // setWaveValues already shape this wave.
        if (beforeWave) beforeWave(wave);
        for (int i = 0; i < hazardCount; ++i) {
            SpawnHazard();
            co_await waitSeconds(spawnWait);
        }
        co_await waitSeconds(waveWait);
        // Tested only after the whole wave and its pause. With hazardCount 10, spawnWait 0.5 and
        // waveWait 4, a ship lost just as the third hazard appears still sees seven more, and the
        // loop ends about 8 × 0.5 + 4 = 8 seconds later.
        if (gameOver) {
            // Compared with the record read at the start, and stored before
            // the label is filled, so the panel shows the new record.
            if (score > highscore) storeKey(keys::HighScoreGame2, score);
            LevelRestartPause();
            restart = true;
            co_return;
        }
    }
}

void Done_GameController::SpawnHazard() {
    if (hazards.empty()) {
        // The content check reports this; the run goes on with empty waves.
        Log::error("Done_GameController on '" + name() + "': field 'hazards' is empty, nothing to spawn");
        return;
    }
    const Template& hazard = hazards[static_cast<std::size_t>(Random::range(0, static_cast<int>(hazards.size())))];
    // Only x is random: spawnValues.x = 6 spreads hazards from -6 to 6, all at the same height and
    // depth.
    const Vec3 at{Random::range(-spawnValues.x, spawnValues.x), spawnValues.y, spawnValues.z};
    SceneObject* spawned = instantiate(hazard, at, Quat::identity());
    if (spawned && hazardSpawned) hazardSpawned(*spawned, wave);
}

void Done_GameController::setWaveValues(const WaveValues& values) {
    hazardCount = values.hazardCount;
    spawnWait = values.spawnWait;
    waveWait = values.waveWait;
}

// Points still count after GameOver, which the contact handler relies on: for the ship's own hit
// it calls GameOver first and AddScore second.
void Done_GameController::AddScore(int newScoreValue) {
    score += newScoreValue;
    UpdateScore();
}

void Done_GameController::GameOver() {
    gameOver = true;
}

std::string Done_GameController::scoreLine() const {
    return "Score: " + std::to_string(score);
}

void Done_GameController::UpdateScore() {
    if (scoreText) scoreText->setText(scoreLine());
}

// Both labels are filled at once, while the panel follows 0.1 seconds later. The record is read
// back from the store, not from highscore, which still holds the value from the start of the
// round.
void Done_GameController::LevelRestartPause() {
    invokeLater(this, "LevelRestart", 0.1f);
    if (highScoreText) highScoreText->setText("High Score: " + std::to_string(readKey(keys::HighScoreGame2)));
    if (runScoreText) runScoreText->setText(scoreLine());
}

void Done_GameController::LevelCompletePause() {
    invokeLater(this, "LevelComplete", 1.0f);
}

void Done_GameController::LevelRestart() {
    EndPanels::writeReason(_levelRestart.get(), destroyedReason);
    if (_levelRestart) _levelRestart->setActive(true);
}

void Done_GameController::LevelComplete() {
    if (_levelComplete) _levelComplete->setActive(true);
}

}  // namespace mh
