#pragma once
// A spinner: turns about its own z axis at 100 x speed degrees per second
// (a negative speed spins the other way).
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class Rotator final : public Component {
public:
    static void describe(TypeInfo<Rotator>& t);

    float speed = 3;

private:
    void onFrame() override;
};

}  // namespace mh
