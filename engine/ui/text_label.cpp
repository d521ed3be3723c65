/*
 * Describes a label's fields and its text setter to the type registry, dumps its text, and snaps
 * font sizes to a fixed scale.
 */
#include "engine/ui/text_label.h"

#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/data/registry.h"

namespace mh {

void TextLabel::describe(TypeInfo<TextLabel>& t) {
    t.field("text", &TextLabel::text_);
    t.field("fontSize", &TextLabel::fontSize, Sign::NotNegative);
    t.field("color", &TextLabel::color);
    t.field("align", &TextLabel::align);
    t.method("SetText", &TextLabel::setText);
}

void TextLabel::dumpState(nlohmann::json& out) const {
    out["text"] = text_;
}

float typeScaleSize(float requested) {
    static constexpr float kSteps[] = {kSmallestTypeStep, 36, 44, 56, 72, 96, 128, 160};
    // Written as a negation so NaN also returns 0, and the logarithms below see only positive
    // sizes.
    if (!(requested > 0)) return 0;
    float best = kSteps[0];
    // Nearest by ratio, not difference: 40 is 4 away from both 36 and 44, but becomes 44.
    for (float step : kSteps)
        if (std::abs(std::log(requested / step)) < std::abs(std::log(requested / best))) best = step;
    // Beyond the scale's ends a size is kept: a huge title or tiny caption was meant.
    if (requested > kSteps[std::size(kSteps) - 1] * 1.12f || requested < kSteps[0] / 1.12f) return requested;
    return best;
}

}  // namespace mh
