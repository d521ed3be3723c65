/*
 * Collects the visible widgets of a scene with their screen rects, then checks those rects against
 * the layout rules. collectUiWidgets decides what counts as a widget and whether it takes taps;
 * checkUiLayout needs only that list and a screen size. Its messages come in two groups: faults of
 * single widgets in list order, then overlapping pairs.
 */
#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/text_label.h"

namespace mh {

namespace {

// The rect an object without a UiRect of its own is drawn in: its nearest
// ancestor's (a label on a button).
const UiRect* layoutRectOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->transform().parent())
        if (const UiRect* r = p->getComponent<UiRect>()) return r;
    return nullptr;
}

// An object gets one kind even when it carries several of these components, and the order decides:
// a button with an image is a button. A disabled component is passed over, so that object becomes
// an image if its button is off.
const char* kindOf(const SceneObject& o) {
    auto live = [](const Component* c) { return c && c->isActiveAndEnabled(); };
    if (live(o.getComponent<Button>())) return "button";
    if (live(o.getComponent<Joystick>())) return "joystick";
    if (live(o.getComponent<TextLabel>())) return "label";
    if (live(o.getComponent<Image>())) return "image";
    return nullptr;
}

std::string describe(const ScreenRect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.0f, %.0f, %.0f x %.0f]", r.x, r.y, r.width, r.height);
    return buf;
}

// True only when the rects share more than slack pixels on both axes. With slack 1, a rect from 0
// to 100 and one starting at 99 do not overlap, but one starting at 98 does.
bool overlap(const ScreenRect& a, const ScreenRect& b, float slack) {
    return a.x + slack < b.x + b.width && b.x + slack < a.x + a.width && a.y + slack < b.y + b.height &&
           b.y + slack < a.y + a.height;
}

void checkOne(const UiWidget& w, Vec2 screen, const LayoutRules& rules, std::vector<std::string>& out) {
    const ScreenRect& r = w.rect;
    const float s = rules.slackPixels;
    if (r.x < -s || r.y < -s || r.x + r.width > screen.x + s || r.y + r.height > screen.y + s)
        out.push_back(w.kind + " '" + w.path + "' " + describe(r) + " leaves the screen");
    if (!w.interactive) return;
    // On a 1080 x 2400 screen this is 75.6 px, so with a slack of 1 a button 75 px wide passes and
    // one of 74 is reported.
    const float least = rules.minTouchFraction * std::min(screen.x, screen.y);
    if (std::min(r.width, r.height) + s < least) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f px", least);
        out.push_back("button '" + w.path + "' " + describe(r) + " is smaller than a touch target (" + buf + ")");
    }
    if (r.y + s < rules.safeTopFraction * screen.y) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "the top %.0f%% of the screen", rules.safeTopFraction * 100);
        out.push_back("button '" + w.path + "' " + describe(r) + " reaches into " + buf + " (the status bar)");
    }
}

}  // namespace

std::vector<UiWidget> collectUiWidgets(const Scene& scene) {
    std::vector<UiWidget> widgets;
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const char* kind = kindOf(o);
        const UiRect* rect = kind ? layoutRectOf(o) : nullptr;
        if (!rect) return;
        const Button* button = o.getComponent<Button>();
        // The kind is tested first because button may be null for the other kinds.
        const bool interactive = std::string(kind) == "button" && button->interactable;
        widgets.push_back({o.path(), kind, rect->rect(), interactive});
    });
    return widgets;
}

std::vector<std::string> checkUiLayout(const std::vector<UiWidget>& widgets, Vec2 screen, const LayoutRules& rules) {
    std::vector<std::string> out;
    for (const UiWidget& w : widgets) checkOne(w, screen, rules, out);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (!widgets[i].interactive) continue;
        // Starting after i tests each pair once and never a button against itself.
        for (std::size_t j = i + 1; j < widgets.size(); ++j)
            if (widgets[j].interactive && overlap(widgets[i].rect, widgets[j].rect, rules.slackPixels))
                out.push_back("buttons '" + widgets[i].path + "' and '" + widgets[j].path + "' overlap");
    }
    return out;
}

}  // namespace mh
