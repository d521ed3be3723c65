#pragma once
// A one-time push for hazards and bolts: at the start the body's velocity
// becomes its forward direction times `speed`; physics keeps it from there.
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

class Done_Mover final : public Component {
public:
    static void describe(TypeInfo<Done_Mover>& t);

    // Read and set before the start, when the push is given (a harder wave's hazards fly faster).
    float pushSpeed() const { return speed; }
    void setPushSpeed(float s) { speed = s; }

private:
    void onStart() override;

    float speed = 0;
};

}  // namespace mh
