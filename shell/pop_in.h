#pragma once
// A panel that pops in: each time its object is shown, its rect grows from
// `startScale` of its size to its size over `duration` seconds on the
// back-out curve, so it overshoots a little and settles (the level-end
// cards). Put it on the card under the panel's full-screen dim, whose own
// rect stays put.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/math/math.h"

namespace mh {

class PopIn final : public Component {
public:
    static void describe(TypeInfo<PopIn>& t);

    // Plays the pop again now (a coin count going up).
    void Pop();

private:
    void onWake() override;
    void onEnable() override;

    float duration = 0.35f;
    float startScale = 0.6f;

    Vec2 size_;
    bool sized_ = false;
};

void registerPopIn();

}  // namespace mh
