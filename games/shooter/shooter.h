#pragma once
// The space shooter: the wave spawner and score, the movers and cleaners,
// the ship, the enemy weapons and steering, the hazards' contacts, and the
// waves that harden.
namespace mh {

void registerShooterTypes();

}  // namespace mh
