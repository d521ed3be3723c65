#pragma once
// One end of a pair of linked portals: whatever enters is put at the other
// end (its rotation and velocity kept), with a burst of 100 particles at
// each end, and is not sent straight back: the far end holds it until it
// has walked out of that end's volume.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"

namespace mh {
class ParticleEffect;
}  // namespace mh

namespace mh::Tovrik {

class Potal final : public Component {  // plain spelling: Portal
public:
    static void describe(TypeInfo<Potal>& t);
    bool holding() const { return goingOn; }

    Ref<SceneObject> linkSpot;
    Ref<ParticleEffect> fx;

private:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    Ref<Potal> pt;
    bool goingOn = false;
};

}  // namespace mh::Tovrik
