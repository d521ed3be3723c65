#pragma once
// Moves its user-interface element's lower-left corner every frame: x by
// the corner's own height, y by `speed`.
#include "engine/core/component.h"
#include "engine/ui/ui_rect.h"

namespace mh {

template <class C>
class TypeInfo;

class ScrollDownBtn final : public Component {
public:
    static void describe(TypeInfo<ScrollDownBtn>& t);

    // The one resting height, compared in double precision: a float offset
    // never equals it, so the element keeps moving (kept as designed).
    static constexpr double kRestY = -0.65;

private:
    void onStart() override;
    void onFrame() override;

    float speed = 20;  // units per frame; set here, never by the scene data
    Ref<UiRect> rec;
};

}  // namespace mh
