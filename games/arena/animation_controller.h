#pragma once
// Sets the character animator's "Run" flag while either raw input axis is
// off zero.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"

namespace mh {
class Animator;
}

namespace mh::Tovrik {

class AnimationController final : public Component {
public:
    static void describe(TypeInfo<AnimationController>& t);

    bool run = false;

private:
    void onStart() override;
    void onFrame() override;

    Ref<Animator> anim;
};

}  // namespace mh::Tovrik
