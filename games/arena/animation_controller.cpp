/*
 * Each frame turns the two movement axes into run and passes it to the Animator that onStart found
 * on this object; without one, only run changes.
 */
#include "games/arena/animation_controller.h"

#include "engine/data/registry.h"
#include "engine/fx/animator.h"
#include "engine/input/input.h"

namespace mh::Tovrik {

void AnimationController::describe(TypeInfo<AnimationController>& t) {
    t.field("run", &AnimationController::run);
}

void AnimationController::onStart() {
    anim = getComponent<Animator>();
    if (run) run = false;
}

void AnimationController::onFrame() {
    run = Input::axis("Vertical") != 0 || Input::axis("Horizontal") != 0;
    if (anim) anim->setBool("Run", run);
}

}  // namespace mh::Tovrik
