/*
 * Binds the image's fields to scene data, with the raw fillAmount_ bound directly and clamped in
 * onWake, while the dump reads the clamped getter.
 */
#include "engine/ui/image.h"

#include <nlohmann/json.hpp>

#include "engine/data/registry.h"

namespace mh {

void Image::describe(TypeInfo<Image>& t) {
    t.field("color", &Image::color);
    t.field("fillAmount", &Image::fillAmount_);
    t.field("fillDirection", &Image::fillDirection);
    t.field("sprite", &Image::sprite);
    t.field("raycastTarget", &Image::raycastTarget);
}

void Image::dumpState(nlohmann::json& out) const {
    out["fill"] = fillAmount();
}

}  // namespace mh
