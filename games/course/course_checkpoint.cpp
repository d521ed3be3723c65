#include "games/course/course_checkpoint.h"

#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "props/course_character.h"
#include "shell/sound_manager.h"

namespace mh {

void CourseCheckpoint::describe(TypeInfo<CourseCheckpoint>&) {}

void CourseCheckpoint::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    CourseCharacter* character = other.object().getComponentInParent<CourseCharacter>();
    if (!character) return;
    character->SetCheckpoint(transform().position());
    // The chime only the first time: walking back through is not news.
    if (!reached_) SoundManager::play(FxTypes::SIGNAL);
    reached_ = true;
}

}  // namespace mh
