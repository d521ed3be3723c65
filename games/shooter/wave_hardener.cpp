#include "games/shooter/wave_hardener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "games/shooter/done_mover.h"
#include "games/shooter/done_weapon_controller.h"

namespace mh {

void WaveHardener::describe(TypeInfo<WaveHardener>& t) {
    t.field("extraHazards", &WaveHardener::extraHazards, Sign::NotNegative);
    t.field("maxHazards", &WaveHardener::maxHazards, Sign::NotNegative);
    t.field("spawnWaitFactor", &WaveHardener::spawnWaitFactor, Sign::Positive);
    t.field("minSpawnWait", &WaveHardener::minSpawnWait, Sign::NotNegative);
    t.field("waveWaitFactor", &WaveHardener::waveWaitFactor, Sign::Positive);
    t.field("minWaveWait", &WaveHardener::minWaveWait, Sign::NotNegative);
    t.field("speedFactor", &WaveHardener::speedFactor, Sign::Positive);
    t.field("maxSpeedFactor", &WaveHardener::maxSpeedFactor, Sign::Positive);
    t.field("aimFromWave", &WaveHardener::aimFromWave, Sign::NotNegative);
    t.field("aimCone", &WaveHardener::aimCone, Sign::NotNegative);
}

Done_GameController::WaveValues WaveHardener::valuesFor(int wave, const Done_GameController::WaveValues& base) const {
    const int steps = std::max(0, wave - 1);
    if (steps == 0) return base;
    const float k = static_cast<float>(steps);
    Done_GameController::WaveValues v;
    // No cap, floor or factor above 1 takes a wave below the scene's own: hardening only hardens.
    v.hazardCount = std::max(base.hazardCount, std::min(base.hazardCount + steps * extraHazards, maxHazards));
    v.spawnWait = std::min(base.spawnWait, std::max(base.spawnWait * std::pow(spawnWaitFactor, k), minSpawnWait));
    v.waveWait = std::min(base.waveWait, std::max(base.waveWait * std::pow(waveWaitFactor, k), minWaveWait));
    return v;
}

float WaveHardener::speedFactorFor(int wave) const {
    const float steps = static_cast<float>(std::max(0, wave - 1));
    return std::max(1.0f, std::min(std::pow(speedFactor, steps), maxSpeedFactor));
}

void WaveHardener::onWake() {
    // Hooked at the wake-up, so even a run started before the first frame is hardened.
    controller = getComponent<Done_GameController>();
    if (!controller) {
        Log::error("WaveHardener on '" + name() + "': needs a Done_GameController on its object");
        return;
    }
    controller->beforeWave = [this](int wave) { hardenWave(*controller, wave); };
    controller->hazardSpawned = [this](SceneObject& hazard, int wave) { hardenHazard(hazard, wave); };
}

void WaveHardener::onDestroy() {
    if (!controller) return;
    controller->beforeWave = nullptr;
    controller->hazardSpawned = nullptr;
}

void WaveHardener::hardenWave(Done_GameController& c, int wave) {
    if (wave == 1) first = c.waveValues();  // the scene's own, as the run began
    c.setWaveValues(valuesFor(wave, first));
}

void WaveHardener::hardenHazard(SceneObject& hazard, int wave) {
    // The hazard has woken but not started: its movers give the push at the start.
    const float factor = speedFactorFor(wave);
    for (Done_Mover* mover : hazard.getComponents<Done_Mover>()) mover->setPushSpeed(mover->pushSpeed() * factor);
    if (!aimsIn(wave)) return;
    for (Done_WeaponController* gun : hazard.getComponentsInChildren<Done_WeaponController>())
        for (const Ref<SceneObject>& muzzle : gun->muzzles())
            if (muzzle) aimedMuzzles.push_back(muzzle);
}

void WaveHardener::onFrame() {
    // Guns fire from the by-name calls that follow the frame steps: turned
    // here, each volley leaves towards where the ship is now.
    std::erase_if(aimedMuzzles, [](const Ref<SceneObject>& m) { return !m; });
    if (aimedMuzzles.empty()) return;
    if (SceneObject* ship = findByTag("Player")) aimMuzzles(ship->transform().position());
}

void WaveHardener::aimMuzzles(const Vec3& target) {
    const float cone = aimCone * kDeg2Rad;
    for (const Ref<SceneObject>& muzzle : aimedMuzzles) {
        Transform& t = muzzle->transform();
        const Vec3 from = t.position();
        // Down the field (-z) is straight; the angle is sideways, towards the ship.
        const float ahead = std::max(from.z - target.z, 0.01f);
        const float angle = std::clamp(std::atan2(target.x - from.x, ahead), -cone, cone);
        t.setRotation(Quat::lookRotation({std::sin(angle), 0, -std::cos(angle)}));
    }
}

}  // namespace mh
