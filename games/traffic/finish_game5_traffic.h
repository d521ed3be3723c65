#pragma once
// The finish: its confetti stays hidden until the car arrives.
#include <vector>

#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class FinishGame5Traffic final : public Component {
public:
    static void describe(TypeInfo<FinishGame5Traffic>& t);

    // The car reached the finish: out with the confetti.
    void ExplodeFinish();

private:
    void onStart() override;

    std::vector<Ref<SceneObject>> confettiExplosion;
};

}  // namespace mh
