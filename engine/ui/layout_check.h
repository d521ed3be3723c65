#pragma once
// Whether a screen's UI holds on the screen it is shown on: every rect on the
// screen, no two live buttons over each other, every button big enough for a
// finger and clear of the status bar, every label readable (no smaller than
// the type scale's captions on a phone of that width), and no title over
// the play field. `minihaul layout` runs it over every scene of the
// build at the phone shapes we ship for.
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_rect.h"

namespace mh {

class Scene;

struct UiWidget {
    std::string path;
    std::string kind;  // "button", "label", "image", "joystick"
    ScreenRect rect;
    bool interactive = false;  // a button that takes taps now
    // Labels: the text, and its size in pixels as the type scale and the
    // canvas set it, before it shrinks to fit its rect.
    std::string text = {};
    float fontPixels = 0;
    // A title: a label of its own (not on a button) set at the headings'
    // type step or above, bigger than the HUD's counters and the hints.
    bool title = false;
    // A hint: a label that tells the player what to do while they play
    // (marked by whoever shows it). Like a title it may not hide the field
    // it talks about, whatever its size.
    bool hint = false;
};

// A piece of the play field on the screen: a solid object the camera shows.
struct FieldPart {
    std::string path;
    ScreenRect rect;
};

// Labels from this type step up (canvas units), the headings', are titles;
// the HUD's counters, captions and the first play's hints sit below it
// (hints are kept off the field by their `hint` mark, not by size).
constexpr float kTitleTypeStep = 72;

struct LayoutRules {
    float minTouchFraction = 0.07f;  // of the screen's shorter side
    float safeTopFraction = 0.04f;   // no touch target in this band at the top
    float slackPixels = 1.0f;        // rounding: a rect may poke this far out
    // The smallest text: the type scale's captions (28 units) on a 1080-wide
    // portrait phone, as a share of the screen's shorter side, so landscape
    // keeps the portrait sizes.
    float minTextFraction = kSmallestTypeStep / 1080.0f;
};

// The UI that is shown now: active objects with an enabled button, label,
// image or joystick, in scene order.
std::vector<UiWidget> collectUiWidgets(const Scene& scene);

// One message per fault, each naming the objects and the rule; empty when
// the layout holds on a screen of `screen` pixels. A title over any part of
// `field` is a fault naming the part it covers most, and so is a hint.
std::vector<std::string> checkUiLayout(const std::vector<UiWidget>& widgets, Vec2 screen,
                                       const LayoutRules& rules = {}, const std::vector<FieldPart>& field = {});

}  // namespace mh
