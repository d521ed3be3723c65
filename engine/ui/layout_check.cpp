#include "engine/ui/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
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

// Pixels per canvas unit of text where `o` is drawn, as the renderer sets it.
float textScaleOf(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->transform().parent())
        if (const Canvas* c = p->getComponent<Canvas>()) return c->textScale();
    return 1;
}

// A button's caption, or anything else drawn on one.
bool onButton(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->transform().parent())
        if (p->getComponent<Button>()) return true;
    return false;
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

// The lines `text` breaks into in a box `width` wide when a glyph or a
// space is `glyph` wide, as the font breaks them: at spaces, a word that
// does not fit going to the next line (a space at a line's end is not
// drawn), and at every newline. A word longer than a line stays whole.
struct Wrapped {
    int lines = 1;
    std::size_t longest = 0;  // glyphs of the longest word
};

Wrapped wrapLines(const std::string& text, float width, float glyph) {
    Wrapped out;
    const float room = std::max(1.0f, std::floor((width + 0.5f) / glyph));  // glyphs a line holds
    std::size_t line = 0, word = 0;  // glyphs on the line so far, and in the word being read
    auto endWord = [&] {
        if (word == 0) return;
        out.longest = std::max(out.longest, word);
        const std::size_t withSpace = line == 0 ? word : line + 1 + word;
        if (line > 0 && static_cast<float>(withSpace) > room) {
            ++out.lines;
            line = word;
        } else {
            line = withSpace;
        }
        word = 0;
    };
    for (char c : text) {
        if (c == ' ') {
            endWord();
        } else if (c == '\n') {
            endWord();
            ++out.lines;
            line = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // a UTF-8 lead byte: one glyph
            ++word;
        }
    }
    endWord();
    return out;
}

// The size a label's text is drawn at, as the font would shrink it to fit
// its rect, estimated without the font: a line is 1.15 em high and a glyph
// or a space about 0.55 em wide (DejaVu Sans Bold), lines break as the font
// breaks them, and the font stops shrinking at a third of the asked size.
float fittedPixels(const UiWidget& w) {
    if (w.text.find_first_not_of(" \n") == std::string::npos) return w.fontPixels;
    float size = w.fontPixels;
    const float least = w.fontPixels / 3;
    for (; size > least; size *= 0.9f) {
        const float glyph = 0.55f * size, line = 1.15f * size;
        const Wrapped wrapped = wrapLines(w.text, w.rect.width, glyph);
        if (static_cast<float>(wrapped.longest) * glyph > w.rect.width + 0.5f) continue;
        if (static_cast<float>(wrapped.lines) * line <= w.rect.height + 0.5f) break;
    }
    return std::max(size, least);
}

void checkText(const UiWidget& w, Vec2 screen, const LayoutRules& rules, std::vector<std::string>& out) {
    if (w.kind != "label" || w.text.empty() || w.fontPixels <= 0) return;
    const float least = rules.minTextFraction * std::min(screen.x, screen.y);
    const float drawn = fittedPixels(w);
    if (drawn + 0.5f < least) {
        char buf[128];
        std::snprintf(buf, sizeof buf, " is drawn at about %.0f px, under the smallest type size (%.0f px here)", drawn,
                      least);
        out.push_back("label '" + w.path + "' " + describe(w.rect) + buf);
    }
}

float overlapArea(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// A title or a hint over the field hides what the player looks at.
void checkOverField(const UiWidget& w, const std::vector<FieldPart>& field, const LayoutRules& rules,
                    std::vector<std::string>& out) {
    if (!(w.title || w.hint) || w.text.empty()) return;
    const FieldPart* covered = nullptr;
    float most = 0;
    for (const FieldPart& part : field) {
        if (!overlap(w.rect, part.rect, rules.slackPixels)) continue;
        if (const float a = overlapArea(w.rect, part.rect); a > most) {
            most = a;
            covered = &part;
        }
    }
    if (covered)
        out.push_back(std::string(w.hint ? "hint '" : "title '") + w.path + "' " + describe(w.rect) + " covers the play field ('" + covered->path +
                      "' " + describe(covered->rect) + ")");
}

void checkOne(const UiWidget& w, Vec2 screen, const LayoutRules& rules, std::vector<std::string>& out) {
    const ScreenRect& r = w.rect;
    const float s = rules.slackPixels;
    if (r.x < -s || r.y < -s || r.x + r.width > screen.x + s || r.y + r.height > screen.y + s)
        out.push_back(w.kind + " '" + w.path + "' " + describe(r) + " leaves the screen");
    checkText(w, screen, rules, out);
    if (!w.interactive) return;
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
        const bool interactive = std::string(kind) == "button" && button->interactable;
        UiWidget w{o.path(), kind, rect->rect(), interactive};
        if (const TextLabel* label = o.getComponent<TextLabel>(); label && std::string(kind) == "label") {
            w.text = label->text();
            w.fontPixels = typeScaleSize(label->fontSize) * textScaleOf(o);
            w.title = typeScaleSize(label->fontSize) >= kTitleTypeStep && !onButton(o);
        }
        widgets.push_back(std::move(w));
    });
    return widgets;
}

std::vector<std::string> checkUiLayout(const std::vector<UiWidget>& widgets, Vec2 screen, const LayoutRules& rules,
                                       const std::vector<FieldPart>& field) {
    std::vector<std::string> out;
    for (const UiWidget& w : widgets) {
        checkOne(w, screen, rules, out);
        checkOverField(w, field, rules, out);
    }
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        if (!widgets[i].interactive) continue;
        for (std::size_t j = i + 1; j < widgets.size(); ++j)
            if (widgets[j].interactive && overlap(widgets[i].rect, widgets[j].rect, rules.slackPixels))
                out.push_back("buttons '" + widgets[i].path + "' and '" + widgets[j].path + "' overlap");
    }
    return out;
}

}  // namespace mh
