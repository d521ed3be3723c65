#pragma once
// Starts its object's animation at a random point of the named clip, so
// that copies of one prop do not move in step.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class Animator;

class RandomAniStart final : public Component {
public:
    static void describe(TypeInfo<RandomAniStart>& t);

    std::string clipString;  // the clip, and the state, to start

private:
    void onStart() override;

    float frameLangth = 0;  // frameLength: the matching clip's length, seconds
    Ref<Animator> anim;
};

}  // namespace mh
