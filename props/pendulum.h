#pragma once
// A pendulum: swings about its local z axis as limit x sin(t + random x
// speed) degrees. Every pendulum has the same period (2 pi seconds); speed
// only scales the random phase, so those without randomStart swing in step.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class Pendulum final : public Component {
public:
    static void describe(TypeInfo<Pendulum>& t);
    float phase() const { return random; }

    float speed = 1.5f;
    float limit = 75;  // degrees
    bool randomStart = false;

private:
    void onWake() override;
    void onFrame() override;

    float random = 0;  // in [0, 1]
};

}  // namespace mh
