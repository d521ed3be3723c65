#pragma once
// The asteroids' tumble: at the start the body spins about a random axis,
// a random point of the unit sphere times `tumble` (radians per second).
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

class Done_RandomRotator final : public Component {
public:
    static void describe(TypeInfo<Done_RandomRotator>& t);

private:
    void onStart() override;

    float tumble = 0;
};

}  // namespace mh
