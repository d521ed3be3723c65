#pragma once
// Another place for a rect while the screen is wider than tall. A layout
// made for a portrait phone keeps its text at portrait size when the phone
// turns (Canvas::textScale), so a grid that fits a column may need more
// columns of bigger cells on its side. The object's UiRect takes these
// fields in landscape and its own again in portrait, from the first frame.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class LandscapeRect final : public Component {
public:
    static void describe(TypeInfo<LandscapeRect>& t);

    // The same fields as UiRect's, in canvas units.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};

protected:
    void onWake() override;
    void onFrame() override { apply(); }

private:
    void apply();

    struct Fields {
        Vec2 anchorMin, anchorMax, pivot, position, size;
    };
    Fields portrait_{};
    bool landscape_ = false;
};

}  // namespace mh
