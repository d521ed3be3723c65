/*
 * Writes one debug line when an object tagged Player enters the trigger, and changes nothing else.
 */
#include "games/runner/coin_contact.h"

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/data/registry.h"

namespace mh {

void CoinContact::describe(TypeInfo<CoinContact>&) {}

void CoinContact::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Player")) Log::debug("999999");
}

}  // namespace mh
