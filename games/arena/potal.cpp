#include "games/arena/potal.h"

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/physics.h"

namespace mh::Tovrik {

namespace {
constexpr int kBurst = 100;
}

void Potal::describe(TypeInfo<Potal>& t) {
    t.field("linkSpot", &Potal::linkSpot);
    t.field("fx", &Potal::fx);
}

void Potal::onStart() {
    if (!linkSpot) return;
    pt = linkSpot->getComponent<Potal>();
    // Without a partner there is nobody to hold the traveller, so it would
    // bounce straight back: such a portal carries nothing.
    if (!pt) Log::debug("Potal: " + name() + "'s linkSpot has no Potal; it carries nothing");
}

void Potal::onTriggerEnter(Collider& other) {
    if (fx) {
        // Switching the effect's object off and on restarts it with the new burst.
        fx->object().setActive(false);
        fx->burstMin = fx->burstMax = kBurst;
        fx->object().setActive(true);
    }
    if (goingOn || !pt || !linkSpot) return;
    pt->goingOn = true;
    other.object().transform().setPosition(linkSpot->transform().position());
}

void Potal::onTriggerExit(Collider&) {
    goingOn = false;
    if (fx) fx->burstMin = fx->burstMax = 0;
}

}  // namespace mh::Tovrik
