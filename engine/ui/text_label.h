#pragma once
// A line (or a few) of text in a UI rect: level numbers, scores, labels.
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

// Where the text sits in its rect.
enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The one type scale every label is set on: a font size from the data
// (canvas units) snaps to the nearest step, so sizes repeat across scenes
// (28, 36, 44, 56, 72, 96, 128, 160: about a quarter up each step). Sizes
// beyond either end are kept: a huge title or tiny caption was meant.
float typeScaleSize(float requested);
constexpr float kSmallestTypeStep = 28;  // canvas units: the captions

class TextLabel final : public Component {
public:
    static void describe(TypeInfo<TextLabel>& t);

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; }

    // State dump: "text".
    void dumpState(nlohmann::json& out) const override;

    float fontSize = 36;  // canvas units
    Color color = Color::black();
    TextAlign align = TextAlign::MiddleCenter;

private:
    std::string text_;
};

}  // namespace mh
