/*
 * Leaves the timing of the shots to a repeating engine call set up at start; no cooldown is kept
 * here.
 */
#include "games/shooter/done_weapon_controller.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "games/shooter/volley.h"

namespace mh {

void Done_WeaponController::describe(TypeInfo<Done_WeaponController>& t) {
    t.field("shot", &Done_WeaponController::shot);
    t.field("shotSpawn", &Done_WeaponController::shotSpawn);
    t.field("fireRate", &Done_WeaponController::fireRate);
    t.field("delay", &Done_WeaponController::delay);
    t.method("Fire", &Done_WeaponController::Fire);
}

void Done_WeaponController::onStart() {
    // The string names the method registered in describe, so both must change together.
    invokeRepeating(this, "Fire", delay, fireRate);
}

void Done_WeaponController::Fire() {
    fireVolley(shot, shotSpawn, *this);
}

}  // namespace mh
