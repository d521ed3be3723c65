/*
 * Binds the label's fields to scene data and registers setText by name, which lets a ButtonBinding
 * set the text from its string argument.
 */
#include "engine/ui/text_label.h"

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

}  // namespace mh
