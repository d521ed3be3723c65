#pragma once
// A timed end (explosions): the object is destroyed `lifetime` seconds after
// it starts, whatever happens meanwhile.
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

class Done_DestroyByTime final : public Component {
public:
    static void describe(TypeInfo<Done_DestroyByTime>& t);

private:
    void onStart() override;

    float lifetime = 0;
};

}  // namespace mh
