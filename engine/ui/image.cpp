/*
 * Binds the image's fields to scene data, checks its sprite reference and reports its fill in
 * state dumps.
 */
#include "engine/ui/image.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/data/looks.h"
#include "engine/data/registry.h"

namespace mh {

void Image::describe(TypeInfo<Image>& t) {
    t.field("color", &Image::color);
    // Binding the member directly bypasses setFillAmount, so a loaded value stays unclamped until
    // onWake; fillAmount() clamps on reading too.
    t.field("fillAmount", &Image::fillAmount_);
    t.field("fillDirection", &Image::fillDirection);
    t.field("sprite", &Image::sprite);
    // A picture is a file under content/, like every other reference.
    t.rule("sprite", [](const Image& i) {
        // An empty result means the sprite is accepted.
        return i.sprite.empty() || isIconSprite(i.sprite) || isSafeRelativePath(i.sprite)
                   ? std::string()
                   : "expected a picture under content/ (no \"..\", no leading \"/\"), got \"" + i.sprite + "\"";
    });
    t.field("raycastTarget", &Image::raycastTarget);
}

void Image::dumpState(nlohmann::json& out) const {
    out["fill"] = fillAmount();
}

}  // namespace mh
