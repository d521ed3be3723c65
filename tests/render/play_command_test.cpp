// `minihaul play` as CI and a player without a screen meet it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/play.h"
#include "engine/render/image.h"
#include "tests/support/fixture.h"
#include "tests/support/gl_driver.h"

// Mesa's driver keeps a few allocations it never frees; LeakSanitizer looks
// away while a screenshot holds a GL context (see offscreen_render_test.cpp).
#include "engine/core/asan.h"
#ifdef MH_ASAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Sets (or with null, removes) an environment variable for one test.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string, because the pointer from getenv() may go stale
        // once setenv() or unsetenv() changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back the saved value, or removes the variable if it did not exist before. This also
    // happens when an ASSERT leaves the test early.
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    // Empty means that the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

// Calls the command in this process with "minihaul play" in front of the given arguments. The argv
// pointers are taken only after the insert, since growing `args` can move its strings, and they
// stay valid because `args` lives until the call returns.
int play(std::vector<std::string> args) {
    args.insert(args.begin(), {"minihaul", "play"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return commandPlay(static_cast<int>(argv.size()), argv.data());
}

TEST(PlayCommandTest, WithoutADisplayItSaysHowToRunAndFails) {
    // All three are cleared so that neither a desktop session nor a preset SDL driver on the test
    // machine supplies a display.
    EnvOverride x("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), d("SDL_VIDEODRIVER", nullptr);
    testing::internal::CaptureStderr();
    // The exit code 1 means that the command could not run; refused options give 2, as the next
    // test checks.
    EXPECT_EQ(play({}), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("minihaul run"), std::string::npos) << said;
    EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
}

TEST(PlayCommandTest, BadOptionsAreRefusedBeforeAnyWindowOpens) {
    // Each row is one complete command line. Among them are a window size without a height, a
    // negative time, a --set without a value and two scene sources at once.
    const std::vector<std::vector<std::string>> bad = {{"--window", "450"},
                                                       {"--window", "10x10"},
                                                       {"--seconds", "-1"},
                                                       {"--screenshot", "x.png"},
                                                       {"--set", "levelTruckGame1"},
                                                       {"--bogus", "1"},
                                                       {"--scene", "Hub", "--scene-file", "a.json"}};
    for (const auto& args : bad) {
        // Captured anew for each row, so a message from one row cannot satisfy the check of the
        // next.
        testing::internal::CaptureStderr();
        EXPECT_EQ(play(args), 2) << args[0];
        EXPECT_NE(testing::internal::GetCapturedStderr().find("minihaul play:"), std::string::npos) << args[0];
    }
}

TEST(PlayCommandTest, AScreenshotNeedsNoDisplayAndListsWhatItShows) {
    EnvOverride x("DISPLAY", nullptr), w("WAYLAND_DISPLAY", nullptr), d("SDL_VIDEODRIVER", nullptr);
    auto dir = mh::test::freshDir();
    std::string scene = mh::test::writeFile(dir / "menu.json", mh::test::sceneJson(R"(
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Play", "components": [{"type": "UiRect", "fields": {"size": [500, 200]}}, {"type": "Button"}],
           "children": [{"name": "Text", "components": [{"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
                                                        {"type": "TextLabel", "fields": {"text": "Play"}}]}]}]})"));
    std::string shot = (dir / "menu.png").string();
    {
        // The inner block limits how long leak checking is off: the disabler ends with it, and the
        // checks below run with LeakSanitizer active again.
        mh::test::singleThreadedGlDriverUnderSanitizers();
#ifdef MH_ASAN
        __lsan::ScopedDisabler driverAllocations;
#endif
        // The --window size becomes the size of the picture, which is checked after reading it
        // back.
        ASSERT_EQ(play({"--scene-file", scene, "--window", "180x320", "--seconds", "0.5", "--screenshot", shot}), 0);
    }
    mh::RgbaImage img;
    std::string error;
    ASSERT_TRUE(mh::readImageFile(shot, img, error)) << error;
    EXPECT_EQ(img.width, 180);
    EXPECT_EQ(img.height, 320);
    // The layout's name comes from the picture's: menu.png gives menu.layout.json. The scene here
    // is menu.json on purpose, so a layout written under the plain .json name would overwrite it,
    // which the last check would notice.
    std::ifstream in(dir / "menu.layout.json");
    // With exceptions off, a missing or broken file gives a discarded value, which the assertion
    // reports as an ordinary failure.
    auto layout = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(layout.is_discarded());
    // The button and its label are listed, the canvas is not, and the button comes first.
    ASSERT_EQ(layout["widgets"].size(), 2u);
    EXPECT_EQ(layout["widgets"][0]["kind"], "button");
    EXPECT_EQ(layout["widgets"][0]["text"], "Play");
    // The scene file itself is left alone beside the picture.
    std::ifstream sceneIn(scene);
    EXPECT_TRUE(nlohmann::json::parse(sceneIn, nullptr, false).contains("objects"));
}

}  // namespace
