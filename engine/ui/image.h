#pragma once
// A coloured (or pictured) UI rect that can be partly filled: progress bars
// are images whose fill amount grows from 0 to 1.
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

enum class FillDirection {
    Horizontal,  // from the left edge to the right
    Vertical,    // from the bottom edge to the top
    Radial,      // clockwise from twelve o'clock
};

// The longest side a picture may have: 4096 x 4096 is 64 MB decoded.
constexpr int kMaxPictureSide = 4096;

class Image final : public Component {
public:
    static void describe(TypeInfo<Image>& t);

    // Always within 0-1: a bar fed a ratio past its ends (or NaN) shows
    // empty or full rather than drawing outside its rect.
    float fillAmount() const { return clampFill(fillAmount_); }
    void setFillAmount(float amount) { fillAmount_ = clampFill(amount); }

    // State dump: "fill".
    void dumpState(nlohmann::json& out) const override;

    Color color;
    FillDirection fillDirection = FillDirection::Horizontal;
    std::string sprite;  // a picture under content/, "icon:NAME" (content/icons.json); empty: the plain colour
    // When set, the image takes presses that land on it, so neither buttons
    // under it nor the world behind it get them (a modal panel's backdrop).
    // Off by default: hands, bars and decorations let the finger through.
    bool raycastTarget = false;

protected:
    void onWake() override { fillAmount_ = clampFill(fillAmount_); }

private:
    static float clampFill(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }
    float fillAmount_ = 1;
};

}  // namespace mh
