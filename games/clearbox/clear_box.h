#pragma once
// A removable box: a tap plays the button sound, leaves a burst where the
// box was (gone a second later), raises ClearBox, takes one off the
// controller's count and destroys the box. Boxes stay tappable after the
// level is decided.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/data/scene_data.h"

namespace mh {

template <class C>
class TypeInfo;

class clearBox final : public Component {
public:
    static void describe(TypeInfo<clearBox>& t);

    static constexpr const char* kTag = "BoxRemov";
    static constexpr float kBurstLifetime = 1;

    Event ClearBox;  // nothing in the game listens

private:
    void onWake() override;
    void onClick() override;

    Template explosionShot;
    Ref<SceneObject> cloneexplosionShot;
    // A box is cleared once: a second click in the frame of its removal
    // (the object goes at the frame's end) must not count it twice.
    bool cleared_ = false;
};

}  // namespace mh
