#pragma once
// A crossing car: it drives straight along its own forward axis while the
// run is on. It never turns, never stops by itself and is never removed.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class TrafficCar final : public Component {
public:
    static void describe(TypeInfo<TrafficCar>& t);
    float moveTrafficSpeed = 0;

private:
    void onPhysicsStep() override;
};

}  // namespace mh
