/*
 * Removes a platform by a routine that the player's entry starts.
 */
#include "props/fall_plat.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"

namespace mh {

void FallPlat::describe(TypeInfo<FallPlat>& t) {
    t.field("fallTime", &FallPlat::fallTime);
}

void FallPlat::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Player")) startRoutine(this, Fall(fallTime));
}

// `time` is passed by value, so a later change to fallTime leaves running countdowns alone.
Routine FallPlat::Fall(float time) {
    co_await waitSeconds(time);
    destroy(&object());
}

}  // namespace mh
