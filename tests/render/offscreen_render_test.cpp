// Whole frames drawn offscreen (no display needed) and read back: what a
// player would see of the world, the UI and the advert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/ads/ads.h"
#include "engine/core/camera.h"
#include "engine/data/content.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/palette.h"
#include "engine/render/renderer.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui.h"
#include "tests/support/fixture.h"
#include "tests/support/gl_driver.h"

// Mesa's driver keeps a few allocations it never frees (made with the context
// and when it compiles shaders at the first draws); they are not the game's,
// so LeakSanitizer looks away while this suite holds a GL context. The engine
// code these tests reach is leak-checked by the rest of the suite.
#include "engine/core/asan.h"
#ifdef MH_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace mh {
namespace {

// Every frame here is drawn and read back at this size, and load() gives Input the same size, so a
// screen position doubles as a pixel index.
constexpr int kW = 180, kH = 320;

// The window and renderer are shared by the whole suite, while each test gets its own Harness,
// scene folder and file counter. Scene state therefore does not carry over between tests, but
// renderer state can, which is why tests call frame() before they look at pixels or widgets.
class OffscreenRenderTest : public ::testing::Test {
protected:
    // Runs once before the first test. A failure on the way is not fatal: it leaves `renderer`
    // null and the reason in `error`, which SetUp() turns into a skip for each test.
    static void SetUpTestSuite() {
#ifdef MH_ASAN
        __lsan_disable();
#endif
        // The last argument 0 keeps a video driver that the caller has already chosen in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        test::singleThreadedGlDriverUnderSanitizers();
        WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.visible = false;
        o.vsync = false;
        // release() hands ownership to the raw static pointer, so TearDownTestSuite() has to
        // delete it.
        window = DesktopWindow::open(o, error).release();
        if (!window) return;
        renderer = Renderer::create({}, error).release();
        // A renderer without its offscreen target is of no use here. Deleting it and clearing the
        // pointer keeps a null `renderer` as the one sign that tests must skip.
        if (renderer && !renderer->useOffscreenTarget(kW, kH, error)) {
            delete renderer;
            renderer = nullptr;
        }
    }
    // The renderer goes before the window, because its GL objects need the context that belongs to
    // the window. Deleting null does nothing, so this also works after a setup that stopped
    // halfway.
    static void TearDownTestSuite() {
        delete renderer;
        delete window;
        renderer = nullptr;
        window = nullptr;
#ifdef MH_ASAN
        __lsan_enable();
#endif
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp() and the test body does not run, so the tests can use
        // `renderer` without checking it.
        if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here: " << error;
        dir = test::freshDir();
    }
    // Writes the objects as a scene file and loads it, returning whether the load worked. Each
    // call uses a new name, S0.json and then S1.json, so a second load in one test does not reuse
    // the first file.
    bool load(const std::string& objects) {
        bool ok =
            h.loadSceneFile(test::writeFile(dir / ("S" + std::to_string(loads++) + ".json"), test::sceneJson(objects)));
        // Camera::worldToScreenPoint() answers in this size. Left at 1280 x 720, it would give
        // coordinates outside the 180 x 320 picture.
        Input::setScreenSize({kW, kH});  // the harness starts at the headless 1280 x 720
        return ok;
    }
    // Lets the renderer take in the scene's state, draws it and copies the pixels back. It does
    // not advance game time, so tests call h.step() or h.runFor() first when something has to
    // change.
    RgbaImage frame() {
        renderer->observe(h.scene());
        renderer->draw(h.scene(), kW, kH);
        return renderer->readPixels(kW, kH);
    }
    // Finds a widget by its path among those of the last drawn frame, so it needs a frame() after
    // any change. Returns null when nothing has that path.
    const Renderer::Widget* widget(const std::string& path) const {
        for (const auto& w : renderer->widgets())
            if (w.path == path) return &w;
        return nullptr;
    }
    // Fractions are cut off, not rounded: an edge at 10.9 becomes pixel 10.
    static PixelRect pixels(const ScreenRect& r) {
        return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
    }
    // The largest difference of the three channels, on the 0 to 255 scale. The palette's 0 to 1
    // values are scaled first, so 0.5 becomes 127; a limit of 30 then means that no channel is off
    // by more than 29.
    static int distanceTo(RgbaImage::Rgb a, Color c) {
        return std::max({std::abs(a.r - static_cast<int>(c.r * 255)), std::abs(a.g - static_cast<int>(c.g * 255)),
                         std::abs(a.b - static_cast<int>(c.b * 255))});
    }

    static inline DesktopWindow* window = nullptr;
    static inline Renderer* renderer = nullptr;
    static inline std::string error;
    std::filesystem::path dir;
    int loads = 0;
    Harness h;
};

// One bare object of the scene's list. Tests append further objects after a comma, and load()
// wraps the result into a complete scene.
const char* kCamera =
    R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})";

TEST_F(OffscreenRenderTest, ShapesHideWhatIsBehindThemUnderTheGamesSky) {
    ASSERT_TRUE(load(std::string(kCamera) + R"(,
        {"name": "Far", "position": [0, 0, 5], "components": [{"type": "Shape", "fields": {"size": [3, 3, 1], "color": [0, 0, 1, 1]}}]},
        {"name": "Near", "position": [0, 0, 0], "components": [{"type": "Shape", "fields": {"kind": "sphere", "color": [1, 0, 0, 1]}}]})"));
    RgbaImage img = frame();
    auto centre = img.at(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 90);
    EXPECT_LT(centre.b, 40) << "the far box shows through the sphere";
    // Beside the sphere, the far box; at the edge, the hub's sky (the camera kept its default black).
    auto side = img.at(kW / 2 + 22, kH / 2);
    EXPECT_GT(side.b, 90);
    EXPECT_LT(side.r, 40);
    const Palette& pal = h.scene().palette();
    EXPECT_LT(distanceTo(img.at(2, 2), pal.skyTop), 30);
    EXPECT_LT(distanceTo(img.at(2, kH - 3), pal.skyBottom), 30);
}

// A camera above the ground looking down; `where` is a world point, the pixel it lands on comes back.
const char* kTopCamera =
    R"({"name": "Cam", "tag": "MainCamera", "position": [0, 12, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera", "fields": {"fieldOfView": 50}}]})";

TEST_F(OffscreenRenderTest, TheSunCastsAShadowOnTheGroundBelowWhatStandsInIt) {
    // The block is 1.5 high and centred at y = 2, so it spans 1.25 to 2.75 and floats clear of the
    // ground. Its shadow is therefore offset sideways and not hidden beneath it.
    ASSERT_TRUE(load(std::string(kTopCamera) + R"(,
        {"name": "Ground", "components": [{"type": "Shape", "fields": {"kind": "plane", "size": [40, 1, 40], "color": [0.9, 0.9, 0.9, 1]}}]},
        {"name": "Block", "position": [0, 2, 0], "components": [{"type": "Shape", "fields": {"size": [1.5, 1.5, 1.5], "color": [1, 0, 0, 1]}}]})"));
    const Camera* cam = h.find("Cam")->getComponent<Camera>();
    // Gives the pixel at which the camera shows a world point. The depth in s.z is ignored, so the
    // point has to be in front of the camera and inside the picture.
    auto at = [&](const RgbaImage& img, Vec3 p) {
        Vec3 s = cam->worldToScreenPoint(p);
        return img.at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    RgbaImage img = frame();
    // The sun travels along (0.35, -0.8, 0.5): the block's shadow falls 2 / 0.8 of that from below it.
    const Vec3 shadow{0.35f * 2.5f, 0, 0.5f * 2.5f}, open{-3, 0, -3};
    auto dark = at(img, shadow), lit = at(img, open);
    // Compares sums of three channels, so 90 means about 30 levels per channel.
    EXPECT_GT(lit.r + lit.g + lit.b, dark.r + dark.g + dark.b + 90) << "no shadow where the block's should fall";
    // y = 2.75 is the middle of the block's top face, the part that the camera sees.
    EXPECT_GT(at(img, {0, 2.75f, 0}).r, 150) << "the block itself";
    EXPECT_GT(renderer->stats().shadowCasters, 0);
}

// Across the shadow of a pole, seen from close by along the shadow, where
// a map texel covers more than a pixel: its edges fade from lit to dark
// over several pixels instead of stepping.
TEST_F(OffscreenRenderTest, AShadowsEdgeFadesInsteadOfStepping) {
    ASSERT_TRUE(load(
        R"({"name": "Cam", "tag": "MainCamera", "position": [1.8, 0.8, 5.58], "rotation": [21.8, 215, 0], "components": [{"type": "Camera"}]},
        {"name": "Ground", "components": [{"type": "Shape", "fields": {"kind": "plane", "size": [60, 1, 60], "color": [0.9, 0.9, 0.9, 1]}}]},
        {"name": "Pole", "position": [0, 1.5, 3], "components": [{"type": "Shape", "fields": {"size": [0.3, 3, 0.3], "color": [1, 0, 0, 1]}}]})"));
    const Camera* cam = h.find("Cam")->getComponent<Camera>();
    RgbaImage img = frame();
    // The sun travels along (0.35, -0.8, 0.5): the pole's middle throws its shadow here, the strip running along
    // `along`.
    const Vec3 centre{0.35f / 0.8f * 1.5f, 0, 3 + 0.5f / 0.8f * 1.5f};
    const Vec3 along = Vec3{0.35f, 0, 0.5f}.normalized(), across{along.z, 0, -along.x};
    std::vector<int> light;
    for (float t = -0.6f; t <= 0.6f; t += 0.004f) {
        Vec3 s = cam->worldToScreenPoint(centre + across * t);
        auto p = img.at(static_cast<int>(s.x), static_cast<int>(s.y));
        light.push_back(p.r + p.g + p.b);
    }
    const int lit = *std::max_element(light.begin(), light.end()), dark = *std::min_element(light.begin(), light.end());
    ASSERT_GT(lit - dark, 90) << "no shadow across the strip";
    // The pixels the scan crosses between 15 % and 85 % of the way from dark to lit, on both edges:
    // one filtered lookup gives one or two per edge, the filter three or more.
    int steps = 0;
    for (std::size_t i = 0; i < light.size(); ++i) {
        const int v = light[i];
        const bool between = v > dark + (lit - dark) * 0.15f && v < lit - (lit - dark) * 0.15f;
        steps += between && (i == 0 || light[i - 1] != v);
    }
    EXPECT_GE(steps, 5) << "the shadow's edges step from lit to dark";
    EXPECT_LE(steps, 16) << "the strip is a blur";
}

TEST_F(OffscreenRenderTest, AModelDrawsItsColoursAndANamedNodeDrawsAtItsObject) {
    // The part after '#' picks one node of the model, here a single wheel of the jeep. The two
    // objects stand 1.5 to either side of the centre so that their pixels do not mix.
    ASSERT_TRUE(load(std::string(kCamera) + R"(,
        {"name": "Barrel", "position": [-1.5, 0, 0], "components": [{"type": "Model", "fields": {"model": "props/barrel"}}]},
        {"name": "Wheel", "position": [1.5, 0, 0], "components": [{"type": "Model", "fields": {"model": "cars/jeep#WheelFL"}}]})"));
    const Camera* cam = h.find("Cam")->getComponent<Camera>();
    RgbaImage img = frame();
    auto at = [&](Vec3 p) {
        Vec3 s = cam->worldToScreenPoint(p);
        return img.at(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    auto barrel = at({-1.5f, 0.1f, 0});
    EXPECT_GT(barrel.b, barrel.r + 60) << "the barrel's blue";
    // The wheel node sits 0.85 m out and 1.25 m forward in the car; drawn alone it is centred on its object.
    auto tyre = at({1.5f, 0.25f, 0});
    // The limit is an average of 110 per channel: the tyre must be dark, whatever its exact shade.
    EXPECT_LT(tyre.r + tyre.g + tyre.b, 3 * 110) << "the tyre";
    // One unit to the side is well within the width of a car, so a jeep drawn whole would cover
    // this bright sky pixel.
    auto beside = at({1.5f + 1.0f, 0, 0});
    EXPECT_GT(beside.r + beside.g + beside.b, 3 * 150) << "the sky beside the wheel, not a car around it";
}

TEST_F(OffscreenRenderTest, ButtonsLabelsAndBarsAreDrawnWhereTheLayoutPutsThem) {
    ASSERT_TRUE(
        load(R"({"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [180, 320]}}],
        "children": [
          {"name": "Title", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "size": [0, 50]}},
                                           {"type": "TextLabel", "fields": {"text": "Level 3", "fontSize": 30}}]},
          {"name": "Bar", "components": [{"type": "UiRect", "fields": {"position": [0, 40], "size": [160, 16]}},
                                         {"type": "Image", "fields": {"fillAmount": 0.25}}]},
          {"name": "Go", "components": [{"type": "UiRect", "fields": {"position": [0, -60], "size": [120, 60]}},
                                        {"type": "Button"}],
           "children": [{"name": "Text", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                                                         {"type": "TextLabel", "fields": {"text": "Go"}}]}]}]})"));
    RgbaImage img = frame();
    const Palette& pal = h.scene().palette();

    const auto* title = widget("Canvas/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Level 3");
    auto sky = dominantColour(img, pixels(title->rect));
    EXPECT_GT(shareDifferentFrom(img, pixels(title->rect), sky), 0.03f) << "no text pixels where the title is";
    EXPECT_LT(shareDifferentFrom(img, {0, kH / 2 - 20, 20, 20}, sky, 60), 0.01f);

    const auto* go = widget("Canvas/Go");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->kind, "button");
    EXPECT_EQ(go->text, "Go");
    // An unstyled button wears the game's button colour, not a grey box.
    EXPECT_LT(distanceTo(dominantColour(img, pixels(go->rect)), pal.button), 40);

    // A quarter-full bar: the accent colour on its left, the groove on its right.
    const auto* bar = widget("Canvas/Bar");
    ASSERT_NE(bar, nullptr);
    int y = static_cast<int>(bar->rect.y + bar->rect.height / 2);
    EXPECT_LT(distanceTo(img.at(static_cast<int>(bar->rect.x + bar->rect.width * 0.15f), y), pal.accent), 30);
    EXPECT_GT(distanceTo(img.at(static_cast<int>(bar->rect.x + bar->rect.width * 0.7f), y), pal.accent), 60);
}

// The palette is the scene data's choice, whatever the scene is called: a
// file named like a truck level wears the shooter's night sky it asks for.
TEST_F(OffscreenRenderTest, TheSceneDataNamesThePaletteOfItsSkyAndUnstyledButtons) {
    ContentLibrary content(MINIHAUL_CONTENT_DIR);
    std::vector<DataError> errors;
    auto palettes = content.palettes(errors);
    ASSERT_NE(palettes, nullptr);
    const Palette* night = palettes->find("space shooter");
    ASSERT_NE(night, nullptr);
    ASSERT_NE(night->skyTop, palettes->defaultPalette().skyTop) << "the test needs a look unlike the default";
    const std::string scene = R"({"format": 1, "look": {"palette": "space shooter"}, "objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [180, 320]}}],
         "children": [{"name": "Go", "components": [{"type": "UiRect", "fields": {"size": [120, 60]}}, {"type": "Button"}]}]}]})";
    ASSERT_TRUE(h.loadSceneFile(test::writeFile(dir / "Game1Level.json", scene)));
    Input::setScreenSize({kW, kH});
    RgbaImage img = frame();
    EXPECT_EQ(h.scene().palette().name, "space shooter");
    EXPECT_LT(distanceTo(img.at(2, 2), night->skyTop), 30);
    const auto* go = widget("Canvas/Go");
    ASSERT_NE(go, nullptr);
    EXPECT_LT(distanceTo(dominantColour(img, pixels(go->rect)), night->button), 40);
}

// A stick is its base and knob: the images that stand in for them in the
// data (on the stick and on its child) draw no square around or behind it.
TEST_F(OffscreenRenderTest, AJoystickIsDrawnAsItsBaseAndKnobOnly) {
    ASSERT_TRUE(
        load(R"({"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [180, 320]}}],
        "children": [{"name": "Joystick", "components": [{"type": "UiRect", "fields": {"size": [160, 160]}},
                                                          {"type": "Image", "fields": {"color": [1, 1, 1, 0.6]}},
                                                          {"type": "Joystick", "fields": {"radius": 50}}],
           "children": [{"name": "Knob", "components": [{"type": "UiRect", "fields": {"size": [64, 64]}},
                                                         {"type": "Image", "fields": {"color": [1, 1, 1, 0.9]}}]}]}]})"));
    RgbaImage img = frame();
    const Palette& pal = h.scene().palette();
    const int cx = kW / 2, cy = kH / 2;
    // Inside the rect but outside the round base: the sky, as at the screen's edge on the same row.
    auto same = [](RgbaImage::Rgb a, RgbaImage::Rgb b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 6;
    };
    for (auto [dx, dy] : {std::pair{-75, -75}, {74, 74}, {-75, 74}})
        EXPECT_TRUE(same(img.at(cx + dx, cy + dy), img.at(1, cy + dy))) << "a square at " << dx << ", " << dy;
    // The knob, in the button colour, at the centre; the base's ring between it and the corner.
    EXPECT_LT(distanceTo(img.at(cx, cy), pal.button), 40);
    EXPECT_EQ(widget("Canvas/Joystick/Knob"), nullptr) << "the knob's placeholder was drawn";
}

TEST_F(OffscreenRenderTest, APressedButtonLooksPressed) {
    ASSERT_TRUE(
        load(R"({"name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [180, 320]}}],
        "children": [{"name": "Go", "components": [{"type": "UiRect", "fields": {"size": [140, 80]}}, {"type": "Button"}]}]})"));
    RgbaImage up = frame();
    // The rect is copied, not held by pointer, because the second frame() below renews the widget
    // list.
    ScreenRect r = widget("Canvas/Go")->rect;
    Input::pushPointerDown(r.center());
    // The queued press takes effect only when the game steps, so the step has to come between the
    // push and the second frame.
    h.step(1);
    ASSERT_TRUE(h.find("Canvas/Go")->getComponent<Button>()->pressed());
    RgbaImage down = frame();
    // The face sinks: just under its top edge, the pressed frame no longer shows the face's colour there.
    int x = static_cast<int>(r.center().x), y = static_cast<int>(r.y + 2);
    // Adds up the change of all three channels at one pixel, so the sinking may show as any mix of
    // colour changes.
    EXPECT_GT(std::abs(up.at(x, y).r - down.at(x, y).r) + std::abs(up.at(x, y).g - down.at(x, y).g) +
                  std::abs(up.at(x, y).b - down.at(x, y).b),
              40);
}

TEST_F(OffscreenRenderTest, AnAdvertCoversTheGameUntilTapped) {
    ASSERT_TRUE(load(kCamera));
    // The undimmed picture is kept as the reference, since the dimming is judged relative to it.
    RgbaImage before = frame();
    auto ad = InterstitialAd::create(adUnitId());
    ad->load(AdRequest::Builder().build());
    // Loading finishes as game time passes, so the advert cannot be shown straight after load().
    h.runFor(2.0);  // past the local provider's load delay
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    RgbaImage shown = frame();
    ASSERT_NE(widget("advert"), nullptr);
    // The corner pixel (3, 3) lies outside the card, so it shows the game behind the advert.
    auto dimmed = shown.at(3, 3), plain = before.at(3, 3);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (plain.r + plain.g + plain.b) / 2) << "the game is not dimmed";
    // Row 70 of 320 is in the upper part of the card, where it must be nearly white: above 230 per
    // channel on average.
    auto card = shown.at(kW / 2, static_cast<int>(kH * 0.22f));
    EXPECT_GT(card.r + card.g + card.b, 3 * 230) << "no advert card";
    Input::pushTap({kW / 2.0f, kH / 2.0f});
    h.step(1);
    // This frame's picture is not needed. Drawing it renews the widget list, without which the
    // lookup would still find the advert.
    frame();
    EXPECT_EQ(widget("advert"), nullptr);
}

TEST_F(OffscreenRenderTest, ABurstSpraysParticlesThatFadeWithTheirLifetime) {
    // With equal minimum and maximum the burst is exactly 60 particles, so the pixel shares below
    // do not hang on a random count.
    ASSERT_TRUE(load(std::string(kCamera) + R"(, {"name": "Confetti", "components": [{"type": "ParticleEffect",
        "fields": {"burstMin": 60, "burstMax": 60, "lifetime": 1, "color": [1, 1, 0, 1], "playOnStart": true}}]})"));
    h.step(1);
    // Observed without drawing, so that the renderer meets the burst as it starts and the frame
    // 0.3 s later finds it in mid-flight.
    renderer->observe(h.scene());
    h.runFor(0.3);
    RgbaImage mid = frame();
    auto sky = dominantColour(mid, {0, 0, kW, kH});
    // More than 1% of the picture's 57600 pixels, so over 576, must stand out from the sky. The
    // tolerance of 60 keeps the sky's own gradient from counting.
    EXPECT_GT(shareDifferentFrom(mid, {0, 0, kW, kH}, sky, 60), 0.01f) << "no particles mid-burst";
    // Together with the 0.3 s before, 1.3 s have passed, which is beyond the particles' lifetime
    // of 1 s.
    h.runFor(1.0);
    RgbaImage after = frame();
    EXPECT_LT(shareDifferentFrom(after, {0, 0, kW, kH}, dominantColour(after, {0, 0, kW, kH}), 60), 0.001f);
}

}  // namespace
}  // namespace mh
