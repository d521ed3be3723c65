#pragma once
// Spins its object about its own axes while the run is on: speedRotation
// × 100 degrees a second.
#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;

class RotatorObjectGame5Traffic final : public Component {
public:
    static void describe(TypeInfo<RotatorObjectGame5Traffic>& t);

    Vec3 speedRotation;

private:
    void onFrame() override;
};

}  // namespace mh
