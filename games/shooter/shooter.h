#pragma once
// The space shooter: the wave spawner and score, the movers and cleaners,
// the ship, the enemy weapons and steering, and the hazards' contacts.
namespace mh {

void registerShooterTypes();

}  // namespace mh
