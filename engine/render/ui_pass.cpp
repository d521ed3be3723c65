// The UI pass: panels, buttons, bars, labels, the joystick and the advert,
// batched into as few draws as the textures allow.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/ads/ads.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/internal/renderer_impl.h"
#include "engine/render/internal/ui_geometry.h"

namespace mh {

namespace {

// A backdrop over the whole screen casts no shadow anyone could see.
bool coversScreen(const ScreenRect& r) {
    // The comparison is inclusive and lets the rect overhang, so a backdrop laid out slightly
    // larger than the screen still counts.
    Vec2 s = Input::screenSize();
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= s.x && r.y + r.height >= s.y;
}

// Alpha is ignored on purpose: a translucent white still counts as a colour nobody chose, and the
// callers swap in a palette colour but keep the alpha.
bool isWhite(Color c) {
    return c.r >= 0.999f && c.g >= 0.999f && c.b >= 0.999f;
}
// An exact match, alpha included: black at half alpha is taken as a deliberate choice and left
// alone by drawLabel.
bool isDefaultBlack(Color c) {
    return c.r == 0 && c.g == 0 && c.b == 0 && c.a == 1;
}

// A substring match that ignores case, on either the object's name or the sprite's.
bool looksLikeHand(const SceneObject& o, const Image& image) {
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    return lower(o.name()).find("hand") != std::string::npos || lower(image.sprite).find("hand") != std::string::npos;
}

// The Ui rect a component is laid out in: its own object's, else the nearest above.
const UiRect* rectOf(const SceneObject& o) {
    return o.getComponentInParent<UiRect>();
}

// The button a label or icon sits on: its own object's, or its parent's.
const Button* hostButton(const SceneObject& o) {
    // A disabled button on the object itself is passed over and the parent is tried. The search
    // stops there, so a label two levels below a button has no host.
    if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    if (const SceneObject* p = o.transform().parent()) return p->getComponent<Button>();
    return nullptr;
}

// A stick is drawn as its base and knob, whatever stands in for them in
// the data: an Image on the stick or on a child of it (a placeholder
// square) is not drawn. It still takes presses as before.
bool partOfStick(const SceneObject& o) {
    auto live = [](const SceneObject* s) {
        const Joystick* j = s ? s->getComponent<Joystick>() : nullptr;
        return j && j->isActiveAndEnabled();
    };
    return live(&o) || live(o.transform().parent());
}

}  // namespace

void Renderer::Impl::useTexture(GLuint texture) {
    // The vertices batched so far were meant for the old texture, so they must be drawn before the
    // switch. Call this before pushing vertices, not after.
    if (texture == uiTexture) return;
    flushUi();
    uiTexture = texture;
}

void Renderer::Impl::flushUi() {
    // The chosen texture survives a flush, so drawing can go on in the same batch state
    // afterwards.
    if (ui.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glUseProgram(uiProgram);
    Mat4 proj = Mat4::screenOrtho(screen.x, screen.y);
    glUniformMatrix4fv(uProjection, 1, GL_FALSE, proj.m);
    glActiveTexture(GL_TEXTURE0);
    // Texture 0 stands for "plain colour" and is replaced by the white texture.
    glBindTexture(GL_TEXTURE_2D, uiTexture ? uiTexture : white);
    glUniform1i(uTex, 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // The whole buffer is specified anew on each flush, so its size follows the batch and no
    // offset has to be tracked.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ui.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(ui.size() / 3);
    ui.clear();
    glBindVertexArray(0);
}

void Renderer::Impl::quad(Vec2 a, Vec2 b, Color top, Color bottom, const ScreenRect* shape, float radius, float soft,
                          float mode, Vec2 uvA, Vec2 uvB) {
    // Without a shape the centre and half size stay zero in every vertex; text, icons and the sky
    // are sent this way.
    float cx = 0, cy = 0, hw = 0, hh = 0;
    if (shape) {
        cx = shape->x + shape->width / 2;
        cy = shape->y + shape->height / 2;
        hw = shape->width / 2;
        hh = shape->height / 2;
    }
    // The shape, radius, softness and mode are repeated in every vertex rather than set as
    // uniforms, so quads of different looks can share one draw call.
    auto vert = [&](float x, float y, float u, float vv, Color c) {
        ui.push_back({x, y, u, vv, c.r, c.g, c.b, c.a, cx, cy, hw, hh, radius, soft, mode, 0});
    };
    // Two triangles over the corners a and b. The colour `top` goes to the edge at a.y and
    // `bottom` to the edge at b.y, which gives the vertical gradient.
    vert(a.x, a.y, uvA.x, uvA.y, top);
    vert(b.x, a.y, uvB.x, uvA.y, top);
    vert(b.x, b.y, uvB.x, uvB.y, bottom);
    vert(a.x, a.y, uvA.x, uvA.y, top);
    vert(b.x, b.y, uvB.x, uvB.y, bottom);
    vert(a.x, b.y, uvA.x, uvB.y, bottom);
}

void Renderer::Impl::roundRect(const ScreenRect& r, Color c, float radius, float soft) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    useTexture(uiTexture);  // plain colour: any texture will do
    // Only the quad grows; the shape handed on is still r. With soft = 6 a 100 pixel wide rect is
    // drawn by a 112 pixel wide quad.
    float grow = soft;      // a soft edge reaches past the rect
    quad({r.x - grow, r.y - grow}, {r.x + r.width + grow, r.y + r.height + grow}, c, c, &r, radius, soft);
}

void Renderer::Impl::triangles(const std::vector<Vec2>& pts, Color c, const ScreenRect& shape, float radius,
                               float mode) {
    // The caller selects the texture first, since this only appends vertices. Points come in
    // threes, as fillTriangles makes them. Texture coordinates are measured against the whole
    // shape, so a fill crops the picture instead of squeezing it: a 200 pixel wide shape filled to
    // 0.25 ends at x + 50, where u is 0.25.
    float cx = shape.x + shape.width / 2, cy = shape.y + shape.height / 2;
    for (Vec2 p : pts) {
        Vec2 uv = rectUv(shape, p);
        ui.push_back(
            {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, cx, cy, shape.width / 2, shape.height / 2, radius, 1, mode, 0});
    }
}

void Renderer::Impl::text(const std::string& s, float pixels, const ScreenRect& box, TextAlign align, Color c,
                          bool shadow) {
    if (s.empty() || c.a <= 0) return;
    TextLayout layout = font->layout(s, pixels, box, align);
    useTexture(fontTexture);
    if (shadow) {
        // At 40 font pixels the shadow falls 2 pixels down and 1 to the right; below 20 the floor
        // of one pixel down holds.
        float off = std::max(1.0f, layout.fontPixels * 0.05f);
        // Light text needs a firmer shadow to read on a light panel.
        Color sc{0, 0, 0, (luminance(c) > 0.8f ? 0.4f : 0.28f) * c.a};
        // All the shadows go in before the first glyph, so a letter's shadow never darkens the
        // letter before it.
        for (const auto& g : layout.quads)
            quad({g.min.x + off * 0.5f, g.min.y + off}, {g.max.x + off * 0.5f, g.max.y + off}, sc, sc, nullptr, 0, 0, 2,
                 g.uvMin, g.uvMax);
    }
    for (const auto& g : layout.quads) quad(g.min, g.max, c, c, nullptr, 0, 0, 2, g.uvMin, g.uvMax);
}

GLuint Renderer::Impl::picture(const std::string& sprite) {
    auto it = pictures.find(sprite);
    if (it != pictures.end()) return it->second;
    GLuint tex = 0;
    RgbaImage img;
    std::string error;
    bool ok = false;
    std::string firstError;
    for (const std::string& candidate : {contentDir + "/" + sprite, contentDir + "/" + sprite + ".png"})
        if (readImageFile(candidate, img, error)) {
            ok = true;
            break;
        } else if (firstError.empty() || error.find("No such file") == std::string::npos) {
            firstError = error;  // the reason that matters: a file there that is broken beats one that is not
        }
    if (ok) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.pixels.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        Log::error("render: the picture \"" + sprite + "\" cannot be drawn: " + firstError + "; drawing the plain colour");
    }
    pictures[sprite] = tex;
    return tex;
}

// The tutorial hand when no picture of one is given: a pointing hand built
// from rounded rects, finger up, so the slide reads as a tap.
void Renderer::Impl::drawHand(const ScreenRect& r, Color c) {
    Color outline = shade(c, 0.55f);
    outline.a = c.a;
    float w = r.width, h = r.height;
    // The finger ends at 0.55 of the height and the palm starts at 0.4, so the two overlap and no
    // gap shows between them.
    ScreenRect finger{r.x + w * 0.38f, r.y, w * 0.24f, h * 0.55f};
    ScreenRect palm{r.x + w * 0.18f, r.y + h * 0.4f, w * 0.64f, h * 0.55f};
    ScreenRect thumb{r.x, r.y + h * 0.5f, w * 0.3f, h * 0.18f};
    float o = std::max(2.0f, w * 0.04f);
    auto grow = [o](ScreenRect s) { return ScreenRect{s.x - o, s.y - o, s.width + 2 * o, s.height + 2 * o}; };
    // All three outlines are drawn before any face. The faces then cover the outlines where the
    // parts overlap, and only the rim around the whole hand is left.
    for (const ScreenRect& s : {finger, palm, thumb})
        roundRect(grow(s), outline, std::min(grow(s).width, grow(s).height) / 2);
    for (const ScreenRect& s : {finger, palm, thumb}) roundRect(s, c, std::min(s.width, s.height) / 2);
}

void Renderer::Impl::drawUi(const Scene& scene) {
    // The depth test is off for the UI, so the order of this walk is the stacking order: what is
    // visited later covers what came before.
    scene.forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy()) drawUiObject(o);
    });
}

void Renderer::Impl::drawUiObject(SceneObject& o) {
    auto* rectC = o.getComponent<UiRect>();
    auto* image = o.getComponent<Image>();
    auto* button = o.getComponent<Button>();
    auto* label = o.getComponent<TextLabel>();
    auto* stick = o.getComponent<Joystick>();
    if (image && (!image->isActiveAndEnabled() || partOfStick(o))) image = nullptr;
    if (button && !button->isActiveAndEnabled()) button = nullptr;
    if (label && !label->isActiveAndEnabled()) label = nullptr;
    if (stick && !stick->isActiveAndEnabled()) stick = nullptr;
    if (!image && !button && !label && !stick) return;
    const UiRect* layoutRect = rectC ? rectC : rectOf(o);
    if (!layoutRect) return;
    ScreenRect r = layoutRect->rect();
    if (button)
        drawButton(o, *button, image, r);
    else if (image)
        drawImage(o, *image, r);
    if (stick) drawJoystick(*stick, r, layoutRect->canvasScale());
    if (label && !label->text().empty()) drawLabel(o, *label, r, layoutRect->textScale());
}

// The one button style: a face on a darker base it sinks into while pressed,
// a soft shadow under both; greyed when not interactable.
void Renderer::Impl::drawButton(SceneObject& o, const Button& button, const Image* image, const ScreenRect& r) {
    Color c = image ? image->color : Color::white();
    const bool unstyled = isWhite(c) && (!image || image->sprite.empty());
    // An icon name is not a picture file, so it is kept away from picture() and drawn as a glyph
    // on the finished face below.
    GLuint tex = image && !image->sprite.empty() && !isIconSprite(image->sprite) ? picture(image->sprite) : 0;
    const float fill = image ? image->fillAmount() : 1;
    const FillDirection dir = image ? image->fillDirection : FillDirection::Horizontal;
    const Palette& pal = *palette;
    if (unstyled) c = Color{pal.button.r, pal.button.g, pal.button.b, c.a};
    // Greying comes after the palette colour is chosen, so unstyled buttons grey out too.
    if (!button.interactable) c = mix(c, Color{0.6f, 0.6f, 0.6f, c.a}, 0.6f);
    UiLook look = lookFor(UiRole::Button, r, button.pressed());
    // Body and base are equally tall and share r. For a 300 x 100 button the shadow offset is 7,
    // so the body covers 0 to 93 and the base 7 to 100. Pressed, the body moves down 4.9 and ends
    // at 97.9, leaving 2.1 pixels of base in sight.
    ScreenRect body{r.x, r.y + look.pressOffset, r.width, r.height - look.shadowOffset};
    ScreenRect base{r.x, r.y + look.shadowOffset, r.width, r.height - look.shadowOffset};
    // Painted back to front: soft shadow, base, then the face over both.
    roundRect({base.x + 2, base.y + 4, base.width - 4, base.height}, Color{0, 0, 0, 0.18f * c.a}, look.cornerRadius, 6);
    roundRect(base, shade(c, 0.68f), look.cornerRadius);
    if (tex) {
        useTexture(tex);
        triangles(fillTriangles(body, fill, dir), c, body, look.cornerRadius, 1);
    } else {
        Color topC = shade(c, button.pressed() ? 0.92f : 1.1f), botC = shade(c, button.pressed() ? 0.85f : 0.94f);
        useTexture(uiTexture);
        // A direct quad, because roundRect takes a single colour and the face needs a gradient.
        // The extra pixel on each side makes room for the soft edge of 1.
        quad({body.x - 1, body.y - 1}, {body.x + body.width + 1, body.y + body.height + 1}, topC, botC, &body,
             look.cornerRadius, 1);
        // A gloss along the top edge: the face reads as a raised key.
        ScreenRect gloss{body.x + look.cornerRadius * 0.5f, body.y + body.height * 0.08f,
                         body.width - look.cornerRadius, body.height * 0.16f};
        roundRect(gloss, Color{1, 1, 1, 0.16f * c.a}, gloss.height / 2);
    }
    if (image && isIconSprite(image->sprite)) drawIcon(image->sprite, body, pal.buttonText);
    // The record keeps the full resting rect, not the sunken body. Its text starts empty and is
    // filled in by drawLabel.
    widgets.push_back({o.path(), "button", r, {}});
}

void Renderer::Impl::drawImage(SceneObject& o, const Image& image, const ScreenRect& r) {
    Color c = image.color;
    const Palette& pal = *palette;
    if (isIconSprite(image.sprite)) {
        drawIconImage(o, image, r);
        return;
    }
    const bool unstyled = isWhite(c) && image.sprite.empty();
    GLuint tex = !image.sprite.empty() ? picture(image.sprite) : 0;
    const float fill = image.fillAmount();
    const FillDirection dir = image.fillDirection;
    // The built-in hand is only a fallback: a hand picture that loads gives a non-zero texture and
    // takes the normal path.
    if (tex == 0 && looksLikeHand(o, image)) {
        drawHand(r, isWhite(c) ? Color{1, 0.9f, 0.78f, c.a} : c);
        return;
    }
    // Anything partly filled is a bar, whatever its shape; a full image is one only when more than
    // five times as wide as high. 400 x 60 (6.7) is a bar, 300 x 60 (exactly 5) is a panel.
    const bool bar = fill < 1 || (r.height > 0 && r.width / r.height > 5);
    if (unstyled) {
        Color styled = bar ? pal.accent : pal.panel;
        c = Color{styled.r, styled.g, styled.b, c.a};
    }
    UiLook look = lookFor(bar ? UiRole::Bar : UiRole::Panel, r, false);
    if (coversScreen(r)) look.cornerRadius = 0;  // a dim or a backdrop reaches every corner
    if (bar) {
        // The empty part of a bar shows as a groove, so progress reads at a glance.
        roundRect(r, Color{0, 0, 0, 0.22f * c.a}, look.cornerRadius);
    } else if (look.shadowOffset > 0 && c.a > 0.5f && !tex && !coversScreen(r)) {
        roundRect({r.x, r.y + look.shadowOffset, r.width, r.height}, Color{0, 0, 0, 0.15f * c.a}, look.cornerRadius, 5);
    }
    if (tex) {
        useTexture(tex);
        triangles(fillTriangles(r, fill, dir), c, r, 0, 1);
    } else if (fill >= 1) {
        roundRect(r, c, look.cornerRadius);
    } else {
        useTexture(uiTexture);
        // The shape passed is the whole rect, not the filled part, so the rounding belongs to the
        // full bar and lines up with the groove beneath.
        triangles(fillTriangles(r, fill, dir), c, r, look.cornerRadius, 0);
    }
    widgets.push_back({o.path(), "image", r, {}});
}

// An icon on a button is a badge: a light disc that sinks with the button,
// the glyph on it in the button's own colour, so every game's icon reads the
// same way. Elsewhere an icon is the bare glyph in the image's colour.
void Renderer::Impl::drawIconImage(SceneObject& o, const Image& image, const ScreenRect& r) {
    const Button* host = hostButton(o);
    if (!host) {
        drawIcon(image.sprite, r, isWhite(image.color) ? palette->text : image.color);
        widgets.push_back({o.path(), "image", r, {}});
        return;
    }
    const UiRect* hostRect = host->getComponent<UiRect>();
    const Image* face = host->getComponent<Image>();
    // The ink is chosen in three steps: the icon's own colour if it is not white, else the button
    // face's colour darkened, else the palette's button colour.
    Color ink = face && !isWhite(face->color) ? shade(face->color, 0.8f) : palette->button;
    if (!isWhite(image.color)) ink = image.color;
    ScreenRect box = r;
    // The offset is taken from the button's rect, not the icon's, so both sink equally. On a
    // pressed 300 x 100 button that is 4.9 pixels; a 50 pixel icon measured by itself would move
    // only 2.45.
    box.y += lookFor(UiRole::Button, hostRect ? hostRect->rect() : r, host->pressed()).pressOffset;
    // The disc takes the shorter side and is centred along the longer one, so it stays round in an
    // oblong rect.
    const float d = std::min(box.width, box.height);
    ScreenRect disc{box.x + (box.width - d) / 2, box.y + (box.height - d) / 2, d, d};
    roundRect({disc.x, disc.y + d * 0.06f, d, d}, Color{0, 0, 0, 0.2f}, d / 2, 3);
    roundRect(disc, Color{1, 1, 1, 0.96f}, d / 2);
    const float inset = d * 0.14f;
    drawIcon(image.sprite, {disc.x + inset, disc.y + inset, d - 2 * inset, d - 2 * inset}, ink);
    widgets.push_back({o.path(), "image", r, {}});
}

void Renderer::Impl::drawJoystick(const Joystick& stick, const ScreenRect& r, float scale) {
    const Palette& pal = *palette;
    // The radius is scaled from canvas units to pixels. The rect only gives the centre; its size
    // does not limit the ring.
    float radius = stick.radius * scale;
    Vec2 centre = r.center();
    ScreenRect ring{centre.x - radius, centre.y - radius, radius * 2, radius * 2};
    roundRect(ring, Color{1, 1, 1, 0.25f}, radius);
    roundRect({ring.x + 4, ring.y + 4, ring.width - 8, ring.height - 8}, Color{0, 0, 0, 0.12f}, radius - 4);
    Vec2 d = stick.direction();
    // The stick's y points up and the screen's y down, hence the minus. A direction of (0, 1) puts
    // the knob's centre on the top of the ring.
    Vec2 knobC{centre.x + d.x * radius, centre.y - d.y * radius};
    float kr = radius * 0.45f;
    ScreenRect knob{knobC.x - kr, knobC.y - kr, kr * 2, kr * 2};
    roundRect({knob.x, knob.y + 3, knob.width, knob.height}, Color{0, 0, 0, 0.2f}, kr, 4);
    roundRect(knob, Color{pal.button.r, pal.button.g, pal.button.b, 0.95f}, kr);
}

void Renderer::Impl::drawLabel(SceneObject& o, const TextLabel& label, const ScreenRect& r, float scale) {
    const Palette& pal = *palette;
    // A label sinks with the button it sits on, and sits on its face, above the depth edge.
    const Button* host = hostButton(o);
    const UiRect* hostRect = host ? host->getComponent<UiRect>() : nullptr;
    UiLook hostLook = lookFor(UiRole::Button, hostRect ? hostRect->rect() : r, host && host->pressed());
    Color c = label.color;
    if (isDefaultBlack(c)) c = host ? pal.buttonText : pal.text;
    ScreenRect box = r;
    if (host) {
        // The same shift and trim as drawButton gives the body, so a label that fills the button
        // stays centred on the face and not on the full rect.
        box.y += hostLook.pressOffset;
        box.height -= hostLook.shadowOffset;
    }
    // The size is snapped in canvas units and scaled afterwards, so the chosen step does not
    // depend on the screen: a size of 40 snaps to 44, and at a scale of 0.5 is set at 22 pixels.
    text(label.text(), typeScaleSize(label.fontSize) * scale, box, label.align, c, host || luminance(c) > 0.6f);
    widgets.push_back({o.path(), "label", box, label.text()});
    // A button's text, for the checks that look for a button by what it says.
    const SceneObject* parent = o.transform().parent();
    // Only a record whose text is still empty is filled, so the first label drawn for a button
    // names it. The button must already have been drawn for its record to be found.
    for (auto& w : widgets)
        if (w.kind == "button" && (w.path == o.path() || (parent && w.path == parent->path())) && w.text.empty())
            w.text = label.text();
}

void Renderer::Impl::drawIcon(const std::string& sprite, const ScreenRect& box, Color c) {
    Vec2 min, max, uvMin, uvMax;
    if (!icons || !icons->place(sprite, box, min, max, uvMin, uvMax)) {
        if (icons && !icons->knows(sprite)) {
            // Named in the data but not in content/icons.json: say so once, draw nothing.
            if (pictures.emplace(sprite, 0).second) Log::error("render: no icon \"" + sprite + "\"");
        }
        return;
    }
    useTexture(iconTexture);
    const float off = std::max(1.0f, (max.y - min.y) * 0.04f);
    Color sc{0, 0, 0, 0.25f * c.a};
    quad({min.x, min.y + off}, {max.x, max.y + off}, sc, sc, nullptr, 0, 0, 2, uvMin, uvMax);
    // Symbola's strokes are thin for a phone button: the glyph is set twice, a hair apart, to thicken it.
    const float bold = std::max(0.6f, (max.x - min.x) * 0.025f);
    for (float dx : {-bold / 2, bold / 2})
        quad({min.x + dx, min.y}, {max.x + dx, max.y}, c, c, nullptr, 0, 0, 2, uvMin, uvMax);
}

// Confetti marked overUi, after the UI, so a level-end panel's dim never covers them.
void Renderer::Impl::drawParticlesOverUi(const Camera& camera) {
    // Texture 0 makes the cards plain colour, and switching to it sends out any UI batched with
    // another texture first.
    useTexture(0);
    for (const ScreenCard& c : particles.overUiCards(Time::timePrecise(), camera))
        quad(c.min, c.max, c.color, c.color, nullptr, 0, 0);
}

void Renderer::Impl::drawAdvert() {
    AdsSystem* ads = AdsSystem::current();
    if (!ads || !ads->overlayShowing()) return;
    const Palette& pal = *palette;
    useTexture(uiTexture);
    quad({0, 0}, screen, Color{0, 0, 0, 0.72f}, Color{0, 0, 0, 0.8f}, nullptr, 0, 0);
    // The card is at most one and a half times as high as wide and never above 0.62 of the
    // screen's height. On 1080 x 1920 it comes to about 907 x 1190.
    float w = screen.x * 0.84f, h = std::min(screen.y * 0.62f, w * 1.5f);
    ScreenRect card{(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    float rad = w * 0.05f;
    roundRect(card, Color{1, 1, 1, 1}, rad);
    ScreenRect art{card.x + w * 0.06f, card.y + h * 0.16f, w * 0.88f, h * 0.5f};
    useTexture(uiTexture);
    quad({art.x, art.y}, {art.x + art.width, art.y + art.height}, pal.skyTop, pal.accent, &art, rad * 0.6f, 1);
    // Text is sized from the shorter side, so it keeps its size when the screen is turned: 1080
    // gives a unit of 54 and a heading of about 59 pixels.
    float unit = std::min(screen.x, screen.y) / 20;
    text("Advertisement", unit * 1.1f, {card.x, card.y, w, h * 0.16f}, TextAlign::MiddleCenter,
         Color{0.2f, 0.2f, 0.25f, 1}, false);
    text("More mini-games\nevery day!", unit * 1.6f, art, TextAlign::MiddleCenter, Color::white(), true);
    ScreenRect close{card.x + w * 0.2f, card.y + h * 0.74f, w * 0.6f, h * 0.16f};
    roundRect(close, pal.button, close.height / 2);
    text("Tap to close", unit * 1.0f, close, TextAlign::MiddleCenter, pal.buttonText, true);
    // back() needs a non-empty list, so this line relies on the overlayShowing check at the top.
    widgets.push_back({"advert", "advert", card, ads->overlay().back()});
}

}  // namespace mh
