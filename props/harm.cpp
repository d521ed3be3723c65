/*
 * Solid contacts and trigger entries both end in hurt(), which calls LoseLife once for each.
 */
#include "props/harm.h"

#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "props/course_character.h"

namespace mh {

void Harm::describe(TypeInfo<Harm>&) {}

void Harm::onContactBegin(const Contact& contact) {
    if (contact.object) hurt(*contact.object);
}

void Harm::onTriggerEnter(Collider& other) {
    hurt(other.object());
}

void Harm::hurt(SceneObject& other) {
    if (!other.compareTag("Player")) return;
    // The tag must be on the touched object itself, while the character may sit on a parent.
    if (CourseCharacter* character = other.getComponentInParent<CourseCharacter>()) character->LoseLife();
}

}  // namespace mh
