#pragma once
// The space shooter's scene controller: waits for the tap on the start
// prompt, then spawns waves of hazards until the ship is gone; keeps the
// score and the stored high score and shows the restart panel at the end.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/scene_data.h"
#include "engine/math/math.h"
#include "engine/ui/text_label.h"

namespace mh {

template <class C>
class TypeInfo;

class Done_GameController final : public Component {
public:
    static void describe(TypeInfo<Done_GameController>& t);

    void StartGame();
    void AddScore(int newScoreValue);
    void GameOver();

    int currentScore() const { return score; }
    int startingHighScore() const { return highscore; }
    bool isGameOver() const { return gameOver; }
    bool hasEnded() const { return restart; }
    // Waves begun so far, for a player that counts them: the one under way
    // is this number (0 before the first).
    int wavesBegun() const { return wave; }

    // What a component beside the controller may change between waves
    // (WaveHardener does): the three values the routine reads, and a look at
    // each wave before its first hazard and at each hazard as it comes. With
    // nothing set here the waves are exactly the scene's.
    struct WaveValues {
        int hazardCount = 0;
        float spawnWait = 0;
        float waveWait = 0;
    };
    WaveValues waveValues() const { return {hazardCount, spawnWait, waveWait}; }
    void setWaveValues(const WaveValues& values);
    std::function<void(int wave)> beforeWave;
    std::function<void(SceneObject& hazard, int wave)> hazardSpawned;

private:
    void onStart() override;
    Routine SpawnWaves();
    void SpawnHazard();
    void UpdateScore();
    std::string scoreLine() const;
    void LevelRestartPause();
    void LevelCompletePause();
    void LevelRestart();
    void LevelComplete();

    std::vector<Template> hazards;
    Vec3 spawnValues;
    int hazardCount = 0;
    float spawnWait = 0;
    float startWait = 0;
    float waveWait = 0;
    Ref<TextLabel> scoreText;
    Ref<TextLabel> highScoreText;
    Ref<TextLabel> runScoreText;  // the end card's line: the run's score beside the record
    Ref<SceneObject> _tapToStart;
    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _levelRestart;
    std::string destroyedReason;  // the restart panel's reason: the ship was destroyed
    bool gameOver = false;
    bool restart = false;
    int score = 0;
    int highscore = 0;
    int wave = 0;
};

}  // namespace mh
