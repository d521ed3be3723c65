/*
 * Adds a body at the start, then toggles its sleep from a timer counted in frame time.
 */
#include "games/clearbox/moving_playr.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/data/registry.h"

namespace mh {

void MovingPlayr::describe(TypeInfo<MovingPlayr>&) {}

void MovingPlayr::onStart() {
    rbGO = object().addComponent<RigidBody>();
    rbGO->mass = kMass;
    WorldSettings::setGravity(kGravity);
    sleeping = false;
    fallTime = 0;
}

void MovingPlayr::onFrame() {
    // The test precedes the addition and the excess is dropped: with frames of 0.3 s the timer
    // reads 1.2 on the fifth frame and switches there.
    if (fallTime > kSwitchTime) {
        if (rbGO) {
            if (sleeping) {
                rbGO->wakeUp();
                Log::debug("wakeup");
            } else {
                rbGO->sleep();
                Log::debug("sleep");
            }
        }
        sleeping = !sleeping;
        fallTime = 0;
    }
    fallTime = fallTime + Time::deltaTime();
}

}  // namespace mh
