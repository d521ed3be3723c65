// The tutorial hands: shown only on level 1, each slides its legs back and
// forth and is removed where its last leg ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/ui_rect.h"
#include "tests/shell/shell_fixture.h"

namespace mh {
namespace {

// Notes where the hand is, and when, at the moment it is removed.
class RemovalWitness : public Component {
public:
    static void describe(TypeInfo<RemovalWitness>&) {}
    // Runs while the sibling components can still be reached, so the rect's last position can be
    // read here. Without a UiRect, `at` keeps its earlier value.
    void onDestroy() override {
        if (auto* rect = getComponent<UiRect>()) at = rect->anchoredPosition();
        when = Time::time();
        removed = true;
    }
    // Static because the component itself is gone by the time a test reads these. They also
    // outlast a Harness, so `removed` has to be cleared before each run that checks it.
    static inline Vec2 at;
    static inline float when = 0;
    static inline bool removed = false;
};

class TutorialHand : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        registerType<RemovalWitness>("RemovalWitness");
        RemovalWitness::removed = false;
        buildList({"Level"});
    }
    // One hand as scene text. It starts at (100, 200), slides to (400, -50) in 0.5 s a leg, and
    // its _handM refers to the hand itself. The path is spelled Canvas/name, so the hand must be
    // placed directly under Canvas.
    std::string hand(const std::string& name, int countTap, bool active) {
        return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [
            {"type": "UiRect", "fields": {"position": [100, 200]}}, {"type": "Image"},
            {"type": "HandMove", "fields": {"_handM": {"ref": "Canvas/)" +
               name + R"("}, "_finishX": 400,
                "_finishY": -50, "_timeMove": 0.5, "_countTap": )" +
               std::to_string(countTap) + R"(}},
            {"type": "RemovalWitness"}]})";
    }
    // Both hands start inactive, so a visible hand can be put down to the education component.
    // Their 2 and 3 legs make them finish at different times, after about 1 and 1.5 s.
    void level(const std::string& education, bool enabled = true) {
        scene("Level", test::soundManager().text() + R"(,
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                           hand("Hand1", 2, false) + "," + hand("Hand2", 3, false) + R"(]},
            {"name": "Education", "components": [{"type": ")" +
                           education + R"(", "enabled": )" + (enabled ? "true" : "false") + R"(,
                "fields": {"_handM": [{"ref": "Canvas/Hand1"}, {"ref": "Canvas/Hand2"}]}}]})");
    }
};

TEST_F(TutorialHand, HandsShowOnLevelOneOnly) {
    struct Case {
        const char* education;
        const char* key;
        int counter;
        bool shown;
    };
    // Counter 1 alone shows the hands; 0, the value before it, hides them just as 2 and 24 do.
    const Case cases[] = {
        {"EducationGame6MovePlanet", "Game6MovePlanet", 1, true},
        {"EducationGame6MovePlanet", "Game6MovePlanet", 2, false},
        {"EducationGame6MovePlanet", "Game6MovePlanet", 0, false},
        {"EducationGame11DrawDrive", "Game11DrawDrive", 1, true},
        {"EducationGame11DrawDrive", "Game11DrawDrive", 24, false},
        {"EducationGame11DrawDrive", "Game6MovePlanet", 1, false},  // another game's counter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.education) + " " + c.key + " " + std::to_string(c.counter));
        level(c.education);
        Harness h(dir.string());
        // The counter is stored before the scene loads, so it is in place when the components
        // start.
        h.prefs().setInt(c.key, c.counter);
        ASSERT_TRUE(h.loadScene("Level"));
        h.step(1);
        EXPECT_EQ(h.find("Canvas/Hand1")->activeSelf(), c.shown);
        EXPECT_EQ(h.find("Canvas/Hand2")->activeSelf(), c.shown);
    }
}

TEST_F(TutorialHand, ADisabledDeciderShowsTheHandsOnceTheManagerEnablesIt) {
    level("EducationGame6MovePlanet", false);
    Harness h(dir.string());
    h.prefs().setInt("Game6MovePlanet", 1);
    ASSERT_TRUE(h.loadScene("Level"));
    h.step(2);
    EXPECT_FALSE(h.find("Canvas/Hand1")->activeSelf());
    // The education component is the sole one written on this object, so front() is that
    // component.
    h.find("Education")->components().front()->setEnabled(true);
    h.step(1);
    EXPECT_TRUE(h.find("Canvas/Hand1")->activeSelf());
}

TEST_F(TutorialHand, AHandIsRemovedWhereItsLastLegEnds) {
    struct Case {
        int countTap;
        Vec2 end;
    };
    // An odd number of legs ends at the finish point, an even number back at the start. With 3 the
    // hand goes to (400, -50), back to (100, 200), and out again to (400, -50).
    const Case cases[] = {{1, {400, -50}}, {2, {100, 200}}, {3, {400, -50}}, {4, {100, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countTap);
        scene("Level", test::soundManager().text() + R"(, {"name": "Canvas", "components": [{"type": "Canvas"}],
            "children": [)" +
                           hand("Hand", c.countTap, true) + "]}");
        RemovalWitness::removed = false;
        Harness h(dir.string());
        ASSERT_TRUE(h.loadScene("Level"));
        const float start = Time::time();
        h.step(1);
        // Stops just short of the end. For 3 legs that is 1.45 s plus the one frame already
        // stepped, about 1.47 s, while removal is due at about 1.52 s. The further 0.1 s then
        // passes it.
        h.runFor(0.5 * c.countTap - 0.05);
        EXPECT_FALSE(RemovalWitness::removed);  // still sliding
        ASSERT_NE(h.find("Canvas/Hand"), nullptr);
        h.runFor(0.1);
        ASSERT_TRUE(RemovalWitness::removed);
        EXPECT_EQ(h.find("Canvas/Hand"), nullptr);
        EXPECT_NEAR(RemovalWitness::at.x, c.end.x, 1e-3);
        EXPECT_NEAR(RemovalWitness::at.y, c.end.y, 1e-3);
        // The extra 1/60 is one frame before the slide begins: 2 legs give 1.0 + 0.017 s after the
        // load.
        EXPECT_NEAR(RemovalWitness::when - start, 0.5 * c.countTap + 1.0 / 60, 0.02);
    }
}

TEST_F(TutorialHand, ARestartOfLevelOneShowsTheHandsAgain) {
    level("EducationGame11DrawDrive");
    Harness h(dir.string());
    h.prefs().setInt("Game11DrawDrive", 1);
    ASSERT_TRUE(h.loadScene("Level"));
    // Longer than the slower hand needs: 3 legs of 0.5 s take 1.5 s.
    h.runFor(2);
    EXPECT_EQ(h.find("Canvas/Hand1"), nullptr);  // both slid and went
    EXPECT_EQ(h.find("Canvas/Hand2"), nullptr);
    // The stored counter is still 1, so the reloaded scene has to bring back hands that were
    // destroyed, not merely hidden.
    ASSERT_TRUE(SceneManager::loadScene("Level"));
    h.step(2);
    ASSERT_NE(h.find("Canvas/Hand1"), nullptr);
    EXPECT_TRUE(h.find("Canvas/Hand1")->activeSelf());
}

}  // namespace
}  // namespace mh
