#pragma once
// Harder waves, one after another: beside the scene's Done_GameController,
// it changes the controller's wave values before each wave begins (more
// hazards, shorter waits), pushes that wave's hazards faster, and from a
// given wave on turns the enemy ships' guns towards the player's ship. Wave 1
// is always the scene's own; without this component every wave is.
#include <vector>

#include "engine/core/component.h"
#include "games/shooter/done_game_controller.h"

namespace mh {

template <class C>
class TypeInfo;

class WaveHardener final : public Component {
public:
    static void describe(TypeInfo<WaveHardener>& t);

private:
    // Wave `wave` (1-based) as it is played when wave 1 is `first`.
    Done_GameController::WaveValues valuesFor(int wave, const Done_GameController::WaveValues& first) const;
    // How much faster than their templates say the hazards of `wave` fly.
    float speedFactorFor(int wave) const;
    bool aimsIn(int wave) const { return aimFromWave > 0 && wave >= aimFromWave; }
    void onWake() override;
    void onFrame() override;
    void onDestroy() override;
    void hardenWave(Done_GameController& controller, int wave);
    void hardenHazard(SceneObject& hazard, int wave);
    void aimMuzzles(const Vec3& target);

    // Each wave after the first, compared with the one before it.
    int extraHazards = 2;  // more hazards
    int maxHazards = 24;
    float spawnWaitFactor = 0.92f;  // times the wait after each hazard
    float minSpawnWait = 0.25f;
    float waveWaitFactor = 0.9f;  // times the pause after the wave
    float minWaveWait = 1.0f;
    float speedFactor = 1.06f;  // times the hazards' speed
    float maxSpeedFactor = 1.8f;
    // From this wave on the enemy ships aim (0: never), within this many
    // degrees of straight down the field.
    int aimFromWave = 3;
    float aimCone = 35;

    Ref<Done_GameController> controller;
    Done_GameController::WaveValues first;
    std::vector<Ref<SceneObject>> aimedMuzzles;
};

}  // namespace mh
