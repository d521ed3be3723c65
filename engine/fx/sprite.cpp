/*
 * Binds the rectangle's fields to scene data, rejecting nothing itself but marking size as not
 * negative, and dumps its colour.
 */
#include "engine/fx/sprite.h"

#include "engine/data/registry.h"
#include "engine/fx/fx_json.h"

namespace mh {

void Sprite::describe(TypeInfo<Sprite>& t) {
    t.field("size", &Sprite::size, Sign::NotNegative);
    t.field("color", &Sprite::color);
    t.field("sortingOrder", &Sprite::sortingOrder);
    t.field("flipX", &Sprite::flipX);
}

void Sprite::dumpState(nlohmann::json& out) const {
    out["color"] = fx::toJson(color);
}

}  // namespace mh
