/*
 * Switches a list of objects off at start, whatever state they were set up in, and on again when
 * ExplodeFinish is called; empty slots are skipped.
 */
#include "games/traffic/finish_game5_traffic.h"

#include "engine/data/registry.h"

namespace mh {

void FinishGame5Traffic::describe(TypeInfo<FinishGame5Traffic>& t) {
    t.field("confettiExplosion", &FinishGame5Traffic::confettiExplosion);
    t.method("ExplodeFinish", &FinishGame5Traffic::ExplodeFinish);
}

void FinishGame5Traffic::onStart() {
    for (const Ref<SceneObject>& c : confettiExplosion)
        if (c) c->setActive(false);
}

void FinishGame5Traffic::ExplodeFinish() {
    for (const Ref<SceneObject>& c : confettiExplosion)
        if (c) c->setActive(true);
}

}  // namespace mh
