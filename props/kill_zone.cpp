/*
 * Sends an entering player back to the checkpoint; a tagged object with no CourseCharacter on it
 * or its parents is left alone.
 */
#include "props/kill_zone.h"

#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "props/course_character.h"

namespace mh {

void KillZone::describe(TypeInfo<KillZone>&) {}

void KillZone::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    if (CourseCharacter* character = other.object().getComponentInParent<CourseCharacter>())
        character->ReturnToCheckpoint();
}

}  // namespace mh
