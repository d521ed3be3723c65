#include "props/bounce.h"

#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "props/course_character.h"

namespace mh {

void Bounce::describe(TypeInfo<Bounce>& t) {
    t.field("force", &Bounce::force);
    t.field("stunTime", &Bounce::stunTime);
    t.field("hitDir", &Bounce::hitDir);
}

void Bounce::onContactBegin(const Contact& contact) {
    if (!contact.object || !contact.object->compareTag("Player") || contact.points.empty()) return;
    // The engine's normal points from the player into the bouncer: negated,
    // it throws the player away from it. Later points of the contact are not used.
    hitDir = contact.points.front().normal;
    if (CourseCharacter* character = contact.object->getComponentInParent<CourseCharacter>())
        character->HitReaction(hitDir * -force, stunTime);
}

}  // namespace mh
