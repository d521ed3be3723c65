// The sound service: one live instance per scene, effects by their kind.
#include "shell/sound_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/shell/shell_fixture.h"

using ::testing::ElementsAre;

namespace mh {
namespace {

// Loads small scenes into a Harness and checks which clip names, and from which objects, end up in
// the sound list of its dump. SetUp writes one scene with the service and a Horn button, one whose
// service sits on an object of another name, and one with the Horn alone. The tests load a scene,
// step it so that objects settle, trigger effects through h.call or SoundManager::play, and read
// the dump. SoundManager::instance is static and outlasts a scene change, so several tests follow
// who holds it.
class SoundService : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        buildList({"Room", "Other", "Silent"});
        scene("Room", test::soundManager().text() + R"(, {"name": "Horn", "components": [{"type": "SoundButton"}]})");
        scene("Other", test::soundManager("OtherSound").text());
        scene("Silent", R"({"name": "Horn", "components": [{"type": "SoundButton"}]})");
    }
    // Like sounds() in the fixture, but reads the object that played, which tells two services
    // apart when both would play the same clip.
    static std::vector<std::string> sources(const Harness& h) {
        std::vector<std::string> out;
        const nlohmann::json state = h.dump();
        for (const auto& s : state["sounds"]) out.push_back(s["source"]);
        return out;
    }
};

TEST_F(SoundService, EachKindPlaysItsOwnClipAndOthersPlayNothing) {
    const std::pair<int, const char*> cases[] = {
        {0, "button"},       {1, "game_over"},    {2, "game_win"},    {3, "place_part"}, {4, "motor"},
        {5, "signal"},       {6, "coin"},         {7, "box"},         {8, "oil"},        {9, "car_break"},
        {10, "truck_crash"}, {11, "cube_finish"}, {12, "cube_color"}, {13, "bomb_cube"}, {14, nullptr},
        {-1, nullptr},       {1000, nullptr},
    };
    // A fresh Harness per kind keeps the sound list down to this one call, so a match means
    // exactly one sound.
    for (const auto& [kind, clip] : cases) {
        SCOPED_TRACE(kind);
        Harness h(dir.string());
        ASSERT_TRUE(h.loadScene("Room"));
        h.step(1);
        // The call must succeed for 14, -1 and 1000 as well: an unknown kind is accepted and plays
        // nothing.
        ASSERT_TRUE(h.call("SoundManager", "SoundManager", "PlayFx", kind));
        if (clip)
            EXPECT_THAT(sounds(h), ElementsAre(clip));
        else
            EXPECT_TRUE(sounds(h).empty());
    }
}

TEST_F(SoundService, EffectsInOneFrameOverlap) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Room"));
    h.step(1);
    ASSERT_TRUE(h.call("Horn", "SoundButton", "MotorPlay"));
    ASSERT_TRUE(h.call("Horn", "SoundButton", "SignalPlay"));
    // auto copies the array out of the temporary dump, so it stays valid on the next lines.
    const auto dump = h.dump()["sounds"];
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[0]["clip"], "motor");
    EXPECT_EQ(dump[1]["clip"], "signal");
    EXPECT_EQ(dump[0]["t"], dump[1]["t"]);
}

TEST_F(SoundService, TheFirstToWakeStaysAndASecondRemovesItsObject) {
    // Replaces the Room file from SetUp before the Harness loads it.
    scene("Room", test::soundManager("First").text() + "," + test::soundManager("Second").text());
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Room"));
    // Checked before any step: the role is already taken when loadScene returns. The duplicate's
    // removal is checked after a step.
    EXPECT_EQ(SoundManager::instance.get(), h.find("First")->getComponent<SoundManager>());
    h.step(1);
    EXPECT_EQ(h.find("Second"), nullptr);
    ASSERT_NE(h.find("First"), nullptr);
    SoundManager::play(FxTypes::COIN);
    EXPECT_THAT(sources(h), ElementsAre("First"));
}

TEST_F(SoundService, AReloadHandsTheRoleToTheNewScenesService) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Room"));
    h.step(1);
    // This Ref turns false once its target is destroyed, which is how the test sees the old
    // service go.
    Ref<SoundManager> old = SoundManager::instance;
    ASSERT_TRUE(old);
    ASSERT_TRUE(SceneManager::loadScene("Room"));
    h.step(1);
    EXPECT_FALSE(old);
    ASSERT_TRUE(SoundManager::instance);
    EXPECT_EQ(SoundManager::instance.get(), h.find("SoundManager")->getComponent<SoundManager>());
    ASSERT_TRUE(SceneManager::loadScene("Other"));
    h.step(1);
    SoundManager::play(FxTypes::GAMEWIN);
    EXPECT_THAT(sources(h), ElementsAre("OtherSound"));
}

// A scene without the service stays silent instead of stopping the caller.
TEST_F(SoundService, ASceneWithoutAServiceIsSilent) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Room"));
    h.step(1);
    ASSERT_TRUE(SceneManager::loadScene("Silent"));
    h.step(1);
    EXPECT_FALSE(SoundManager::instance);
    ASSERT_TRUE(h.call("Horn", "SoundButton", "MotorPlay"));
    EXPECT_TRUE(sounds(h).empty());
}

TEST_F(SoundService, AnEmptyClipFieldPlaysNothing) {
    scene("Room", R"({"name": "SoundManager", "components": [{"type": "AudioSource"},
        {"type": "SoundManager", "fields": {"fxSource": {"ref": "SoundManager"}, "coinFx": {"clip": "coin"}}}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Room"));
    h.step(1);
    SoundManager::play(FxTypes::BUTTONPRESS);
    // The coin is the control: hearing it proves the service works, so the silent button press
    // comes from its unset clip.
    SoundManager::play(FxTypes::COIN);
    EXPECT_THAT(sounds(h), ElementsAre("coin"));
}

}  // namespace
}  // namespace mh
