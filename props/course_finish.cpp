/*
 * Ends a course when the player enters the finish trigger: the character stops, the win sound
 * plays and the end panel, hidden at start, appears after a delay.
 */
#include "props/course_finish.h"

#include "engine/core/engine.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "props/course_character.h"
#include "props/course_level.h"
#include "shell/sound_manager.h"

namespace mh {

void CourseFinish::describe(TypeInfo<CourseFinish>& t) {
    t.field("endPanel", &CourseFinish::endPanel);
    t.field("panelDelay", &CourseFinish::panelDelay);
    t.field("level", &CourseFinish::level);
    t.method("ShowPanel", &CourseFinish::ShowPanel);
}

void CourseFinish::onStart() {
    if (endPanel) endPanel->setActive(false);
}

void CourseFinish::onTriggerEnter(Collider& other) {
    if (finished_ || !other.object().compareTag("Player")) return;
    // A refused win returns before finished_ is set, so a later entry can try again. With no level
    // linked, the first entry wins.
    if (level && !level->Win()) return;
    finished_ = true;
    if (CourseCharacter* character = other.object().getComponentInParent<CourseCharacter>()) character->Stop();
    SoundManager::play(FxTypes::GAMEWIN);
    invokeLater(this, "ShowPanel", panelDelay);
}

void CourseFinish::ShowPanel() {
    if (endPanel) endPanel->setActive(true);
}

}  // namespace mh
