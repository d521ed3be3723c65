/*
 * Notes in onStart where each of its platforms stands, because a destroyed one can no longer tell
 * its place. Each entry of the player's character then moves its return point here. The first
 * entry plays a chime, and later ones go through the noted places and make again what has fallen.
 */
#include "games/course/course_checkpoint.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/physics/physics.h"
#include "props/course_character.h"
#include "shell/sound_manager.h"

namespace mh {

void CourseCheckpoint::describe(TypeInfo<CourseCheckpoint>& t) {
    t.field("platform", &CourseCheckpoint::platform);
    t.field("platforms", &CourseCheckpoint::platforms);
}

void CourseCheckpoint::onStart() {
    for (const Ref<SceneObject>& p : platforms) {
        if (!p) continue;
        const Transform& at = p->transform();
        spots_.push_back({p, at.parent(), p->name(), at.position(), at.rotation()});
    }
    if (!spots_.empty() && !platform)
        Log::debug("CourseCheckpoint: " + name() + " has platforms but no platform template; fallen ones stay gone");
}

void CourseCheckpoint::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    CourseCharacter* character = other.object().getComponentInParent<CourseCharacter>();
    if (!character) return;
    character->SetCheckpoint(transform().position());
    // The chime only the first time: walking back through is not news.
    if (!reached_) SoundManager::play(FxTypes::SIGNAL);
    else restorePlatforms();
    reached_ = true;
}

void CourseCheckpoint::restorePlatforms() {
    if (!platform) return;
    for (Spot& s : spots_) {
        // A platform already asked to be destroyed may still be held here, so it counts as fallen.
        // With three spots and one fallen, two are skipped and restored_ grows by one.
        if (s.standing && !s.standing->destroyRequested()) continue;
        s.standing = instantiate(platform, s.position, s.rotation, s.parent);
        if (!s.standing) continue;
        // Under the name it had, so that the scene reads the same as at the start.
        s.standing->setName(s.name);
        ++restored_;
    }
}

}  // namespace mh
