// The distance progress bar: squared-distance fill between the start and the
// finish, frozen once the player is past the finish, and its level labels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "tests/shell/shell_fixture.h"

namespace mh {
namespace {

class ProgressBar : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        buildList({"Track"});
    }
    // A straight track from the player at z 0 to the finish at z 100. The
    // bar's component finds the two ends its own way; the generic one gets
    // them from the data.
    void track(const std::string& type, const std::string& finishName = "Finish",
               const std::string& finishTag = "Untagged") {
        const bool generic = type == "LevelProgressUI";
        scene("Track", test::soundManager().text() + R"(,
            {"name": "Truck", "tag": "Player", "position": [0, 1, 0]},
            {"name": ")" + finishName +
                           R"(", "tag": ")" + finishTag + R"(", "position": [0, 1, 100]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Bar", "components": [{"type": "UiRect"}, {"type": "Image", "fields": {"fillAmount": 0.5}}]},
                {"name": "Start", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
                {"name": "End", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]}]},
            {"name": "Progress", "components": [{"type": ")" +
                           type + R"(", "fields": {
                "uiFillImage": {"ref": "Canvas/Bar"}, "uiStartText": {"ref": "Canvas/Start"},
                "uiEndText": {"ref": "Canvas/End"})" +
                           (generic ? R"(, "playerTransform": {"ref": "Truck"}, "endLineTransform": {"ref": ")" +
                                          finishName + "\"}"
                                    : std::string()) +
                           "}}]}");
    }
    static float fill(Harness& h) { return h.find("Canvas/Bar")->getComponent<Image>()->fillAmount(); }
    static std::string label(Harness& h, const char* path) { return h.find(path)->getComponent<TextLabel>()->text(); }
    static void moveTo(Harness& h, float z) {
        h.find("Truck")->transform().setPosition({0, 1, z});
        h.step(1);
    }
};

TEST_F(ProgressBar, FillFollowsTheSquaredDistanceAndFreezesPastTheFinish) {
    struct Bar {
        const char* type;
        const char* finishName;
        const char* finishTag;
    };
    const Bar bars[] = {
        {"LevelProgressUIGame3", "Finish", "Untagged"},
        {"LevelProgressUIGame5Traffic", "Finish", "Untagged"},
        {"LevelProgressUIGame6Planet", "End of track", "FinishBox"},
        {"LevelProgressUI", "Goal", "Untagged"},
    };
    for (const Bar& b : bars) {
        SCOPED_TRACE(b.type);
        track(b.type, b.finishName, b.finishTag);
        Harness h(dir.string());
        ASSERT_TRUE(h.loadScene("Track"));
        h.step(1);
        EXPECT_FLOAT_EQ(fill(h), 0);  // at the start
        const std::pair<float, float> steps[] = {
            {50, 0.75f},   // halfway: 1 - 0.5²
            {-10, 0.0f},   // behind the start
            {90, 0.99f},   // near the finish
            {100, 1.0f},   // at the finish
            {50, 0.75f},   // back again
            {130, 0.75f},  // past the finish: keeps the last fill
        };
        for (const auto& [z, expected] : steps) {
            SCOPED_TRACE(z);
            moveTo(h, z);
            EXPECT_NEAR(fill(h), expected, 1e-5);
        }
    }
}

TEST_F(ProgressBar, AGameBarFindsOnlyItsOwnKindOfFinish) {
    // The planet bar looks for the FinishBox tag; an object merely named Finish is not it.
    track("LevelProgressUIGame6Planet", "Finish", "Untagged");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Track"));
    h.step(1);
    moveTo(h, 50);
    EXPECT_FLOAT_EQ(fill(h), 0.5f);  // as the data left it
}

TEST_F(ProgressBar, APlayerStartingAtTheFinishLeavesTheBarEmpty) {
    track("LevelProgressUIGame3");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Track"));
    h.find("Truck")->transform().setPosition({0, 1, 100});
    h.step(2);
    EXPECT_FLOAT_EQ(fill(h), 0);
}

TEST_F(ProgressBar, LabelsShowTheLevelAndTheNextOne) {
    struct Case {
        const char* type;
        const char* key;
        int counter;
    };
    const Case cases[] = {
        {"LevelProgressUIGame3", "levelTruckGame3", 7},
        {"LevelProgressUIGame3", "levelTruckGame3", 500},
        {"LevelProgressUIGame5Traffic", "Game9TrafficRun", 7},
        {"LevelProgressUIGame6Planet", "Game6MovePlanet", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.counter));
        track(c.type, "Finish", "FinishBox");
        Harness h(dir.string());
        h.prefs().setInt(c.key, c.counter);
        ASSERT_TRUE(h.loadScene("Track"));
        h.step(1);
        EXPECT_EQ(label(h, "Canvas/Start"), std::to_string(c.counter));
        EXPECT_EQ(label(h, "Canvas/End"), std::to_string(c.counter + 1));
    }
}

TEST_F(ProgressBar, TheGenericBarLabelsOnlyWhenTold) {
    track("LevelProgressUI", "Goal");
    Harness h(dir.string());
    h.prefs().setInt("levelTruckGame3", 9);
    ASSERT_TRUE(h.loadScene("Track"));
    h.step(1);
    EXPECT_EQ(label(h, "Canvas/Start"), "");
    ASSERT_TRUE(h.call("Progress", "LevelProgressUI", "SetLevelTexts", 7));
    EXPECT_EQ(label(h, "Canvas/Start"), "7");
    EXPECT_EQ(label(h, "Canvas/End"), "8");
}

}  // namespace
}  // namespace mh
