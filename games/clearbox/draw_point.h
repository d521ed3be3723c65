#pragma once
// An editor aid that marks its children with spheres and joins them with
// lines; there is no editor here, so in the game it does nothing at all.
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

class DrawPoint final : public Component {
public:
    static void describe(TypeInfo<DrawPoint>& t);

private:
    float waypointSize = 1;
};

}  // namespace mh
