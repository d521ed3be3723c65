#include "props/random_ani_start.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/registry.h"
#include "engine/fx/animator.h"

namespace mh {

void RandomAniStart::describe(TypeInfo<RandomAniStart>& t) {
    t.field("frameLangth", &RandomAniStart::frameLangth);
    t.field("clipString", &RandomAniStart::clipString);
}

void RandomAniStart::onStart() {
    anim = getComponent<Animator>();
    if (!anim) {
        Log::debug("RandomAniStart: no animator on " + name());
        return;
    }
    // Every clip is looked at: each one that does not match says so, and
    // when several match, each restarts the state and the last draw stands.
    for (const AnimatorState& clip : anim->clips()) {
        if (!clipString.empty() && clip.name == clipString) {
            frameLangth = clip.length;
            const float r = Random::range(0.0f, frameLangth);
            // A clip of no length starts at its beginning rather than at 0/0.
            anim->play(clipString, 0, frameLangth > 0 ? r / frameLangth : 0.0f);
        } else {
            Log::debug("There is no clip name or no matching clips : " + name());
        }
    }
}

}  // namespace mh
