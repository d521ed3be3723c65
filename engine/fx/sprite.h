#pragma once
// A flat coloured rectangle facing -z (towards a camera that looks along +z).
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class Sprite final : public Component {
public:
    static void describe(TypeInfo<Sprite>& t);

    // State dump: "color" [r, g, b, a].
    void dumpState(nlohmann::json& out) const override;

    Vec2 size = Vec2::one();  // world units before the object's scale
    Color color;
    int sortingOrder = 0;  // higher draws over lower
    bool flipX = false;
};

}  // namespace mh
