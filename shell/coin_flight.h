#pragma once
// A coin picked up in the world flies to the coin counter: put on the
// counter's label, it shows its `coin` image (a UI object kept hidden) where
// the pickup is on the screen and moves it to the counter, then hides it
// again. CoinCounter::addCoinFrom sets it off; the total itself is shown and
// stored at once, as before, so the flight is only for the eye.
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/ui_rect.h"

namespace mh {

class CoinFlight final : public Component {
public:
    static void describe(TypeInfo<CoinFlight>& t);

    // From this world point, as the main camera shows it.
    void flyFrom(Vec3 worldPoint);
    bool flying() const { return coin && coin->object().activeSelf(); }

    // The flying image: a direct child of the Canvas, anchored at the lower left.
    Ref<UiRect> coin;
    Ref<UiRect> target;  // the counter's own rect when the scene names none
    float duration = 0.5f;

private:
    void onWake() override;
};

void registerCoinFlight();

}  // namespace mh
