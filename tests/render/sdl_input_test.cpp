// The window's events as the game reads them: the mouse is the finger.
#include "engine/platform/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace mh {
namespace {

// Feeds hand-built SDL events through SdlInput::handle and checks what the static Input state and
// the returned WindowEvents report. The order matters: a test sends events, calls Input::latch()
// to form a frame's view of them, and only then reads Input. Events sent before the same latch
// share a frame. Input is shared by the whole process, so it is reset before and after each test.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        Input::setScreenSize(screen);
    }
    void TearDown() override { Input::reset(); }

    WindowEvents feed(const SDL_Event& e) {
        WindowEvents out;
        input.handle(e, scale, screen, out);
        return out;
    }
    void mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        // Zeroed first, so that fields a test does not set have a known value.
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        feed(e);
    }
    void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
        feed(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        // SDL gives finger positions as fractions of the window, 0 to 1, while mouse events carry
        // window points.
        e.tfinger.x = x;
        e.tfinger.y = y;
        feed(e);
    }
    WindowEvents key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return feed(e);
    }

    SdlInput input;
    Vec2 screen{900, 1600};
    Vec2 scale{2, 2};  // a HiDPI window: 450 x 800 points, 900 x 1600 pixels
};

TEST_F(SdlInputTest, TheMouseDragsLikeAFingerInScreenPixels) {
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    Input::latch();
    EXPECT_TRUE(Input::pointerPressed());
    // Points times scale: 100 * 2 and 200 * 2.
    EXPECT_EQ(Input::pointerPosition(), (Vec2{200, 400}));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
    mouseMove(110, 180);
    Input::latch();
    EXPECT_TRUE(Input::pointerHeld());
    // From (100, 200) to (110, 180) is (10, -20) in points, doubled to pixels.
    EXPECT_EQ(Input::pointerDelta(), (Vec2{20, -40}));
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 120, 180);
    Input::latch();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{240, 360}));  // released where the button came up
    // The right button is the secondary pointer, never the finger.
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5);
    Input::latch();
    EXPECT_TRUE(Input::secondaryHeld());
    EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(SdlInputTest, FingersAreThePointerFirstThenExtraTouchesAndNeverAlsoAMouse) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    // What SDL makes up from that touch for mouse-only programs is ignored.
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID);
    mouseMove(3, 3, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f);
    Input::latch();
    // 0.5 * 900 and 0.25 * 1600: the fractions apply to the screen size in pixels, so the HiDPI
    // scale must not be applied on top. The made-up mouse at (3, 3) has not moved the pointer.
    EXPECT_EQ(Input::pointerPosition(), (Vec2{450, 400}));
    ASSERT_EQ(Input::touchCount(), 2);
    // The engine numbers its touches itself: SDL's id 78 is reported as 1.
    EXPECT_EQ(Input::touch(1).fingerId, 1);
    EXPECT_NEAR(Input::touch(1).position.x, 90, 1e-3f);
    finger(SDL_FINGERMOTION, 78, 0.2f, 0.9f);
    finger(SDL_FINGERUP, 77, 0.5f, 0.3f);
    // Both events fall into one frame. The second finger is still found at index 1 in the frame
    // that reports the first one's release.
    Input::latch();
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_EQ(Input::touch(1).phase, TouchPhase::Moved);
    // With the first finger gone, the next one to land is the pointer again.
    finger(SDL_FINGERDOWN, 79, 0.3f, 0.3f);
    // Finger 78 is still down, yet it is not promoted: the pointer role waits for a new landing.
    Input::latch();
    EXPECT_TRUE(Input::pointerPressed());
}

TEST_F(SdlInputTest, KeysAxesAndTheMuteKey) {
    key(SDL_KEYDOWN, SDLK_RIGHT);
    key(SDL_KEYDOWN, SDLK_w);
    key(SDL_KEYDOWN, SDLK_w, true);  // auto-repeat is not a new press
    Input::latch();
    EXPECT_FLOAT_EQ(Input::axis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(Input::axis("Vertical"), 1);
    EXPECT_TRUE(Input::keyDown("W"));
    key(SDL_KEYUP, SDLK_RIGHT);
    Input::latch();
    EXPECT_FLOAT_EQ(Input::axis("Horizontal"), 0);
    // keyDown is true only in the frame of the press, keyHeld until the key comes up.
    EXPECT_FALSE(Input::keyDown("W"));
    EXPECT_TRUE(Input::keyHeld("W"));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_m).muteToggled);
    // Without this, holding M would flip the sound with each auto-repeat.
    EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_m, true).muteToggled);

    struct Row {
        SDL_Keycode sym;
        std::string_view name;
    };
    for (Row r : {Row{SDLK_ESCAPE, "Escape"}, Row{SDLK_SPACE, "Space"}, Row{SDLK_RETURN, "Enter"}, Row{SDLK_a, "A"},
                  Row{SDLK_z, "Z"}, Row{SDLK_0, "0"}, Row{SDLK_F12, "F12"}, Row{SDLK_LCTRL, "LeftCtrl"},
                  Row{SDLK_CAPSLOCK, ""}}) {
        // Caps Lock is the case without an engine name: it gives an empty string, and the lookup
        // below is skipped for it.
        EXPECT_EQ(engineKeyName(r.sym), r.name) << r.sym;
        // Every name the window sends is one the engine knows.
        if (!r.name.empty()) {
            // knownKey hands back the name it recognises, so this also pins the spelling.
            EXPECT_EQ(Input::knownKey(r.name), r.name);
        }
    }
}

TEST_F(SdlInputTest, LosingTheFocusLetsGoOfEverythingHeld) {
    mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    key(SDL_KEYDOWN, SDLK_SPACE);
    Input::latch();
    ASSERT_TRUE(Input::pointerHeld());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No button-up or key-up has been sent: the loss of focus alone must release both, or they
    // would stay held when the player returns.
    EXPECT_TRUE(feed(e).focusLost);
    Input::latch();
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::keyHeld("Space"));
    // The release that happened outside the window does not arrive twice.
    mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    Input::latch();
    EXPECT_FALSE(Input::pointerReleased());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(feed(quit).quit);
}

}  // namespace
}  // namespace mh
