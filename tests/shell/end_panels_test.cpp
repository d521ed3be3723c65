// The end panels of a level manager: both hidden when the level starts, and
// the first outcome is the level's, whether its panel shows at once or after
// a pause.
#include "shell/end_panels.h"

#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "tests/shell/shell_fixture.h"

namespace mh {
namespace {

using Outcome = EndPanels::Outcome;

class EndPanelsTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        buildList({"Level"});
        scene("Level", R"({"name": "Complete"}, {"name": "Restart"})");
    }
    static bool shown(Harness& h, const char* path) { return h.find(path)->activeSelf(); }
};

TEST_F(EndPanelsTest, BothHideAtStartAndTheFirstOutcomeStands) {
    struct Case {
        Outcome first, second;
        const char* shownPanel;
        const char* hiddenPanel;
    };
    for (const Case& c : {Case{Outcome::Won, Outcome::Lost, "Complete", "Restart"},
                          Case{Outcome::Lost, Outcome::Won, "Restart", "Complete"},
                          Case{Outcome::Lost, Outcome::Lost, "Restart", "Complete"}}) {
        SCOPED_TRACE(c.shownPanel);
        Harness h(dir.string());
        ASSERT_TRUE(h.loadScene("Level"));
        // Made before its fields are filled, as a manager's is before its scene data.
        Ref<SceneObject> complete, restart;
        EndPanels panels(complete, restart);
        complete = h.find("Complete");
        restart = h.find("Restart");

        panels.hideBoth();
        EXPECT_FALSE(shown(h, "Complete"));
        EXPECT_FALSE(shown(h, "Restart"));
        EXPECT_TRUE(panels.open());

        panels.end(c.first);
        EXPECT_TRUE(shown(h, c.shownPanel));
        panels.end(c.second);
        EXPECT_FALSE(shown(h, c.hiddenPanel)) << "a later outcome shows nothing";
        EXPECT_EQ(panels.outcome(), c.first);
        EXPECT_FALSE(panels.decide(c.second));
    }
}

// The traffic run and the parking game decide when the event comes and show
// the panel later, by name: an outcome in between changes nothing.
TEST_F(EndPanelsTest, AnOutcomeDecidedNowAndShownLaterStillStands) {
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Level"));
    const Ref<SceneObject> complete = h.find("Complete"), restart = h.find("Restart");
    EndPanels panels(complete, restart);
    panels.hideBoth();
    ASSERT_TRUE(panels.decide(Outcome::Won));
    EXPECT_FALSE(shown(h, "Complete")) << "deciding shows nothing yet";
    panels.end(Outcome::Lost);
    EXPECT_FALSE(shown(h, "Restart"));
    panels.show(Outcome::Won);
    EXPECT_TRUE(shown(h, "Complete"));
    EXPECT_FALSE(shown(h, "Restart"));
    EXPECT_EQ(panels.outcome(), Outcome::Won);
}

// The restart panel says why: the first loss writes its reason, a later one
// (a second crash) leaves it; a panel without a "Reason" child shows none.
TEST_F(EndPanelsTest, TheFirstLossWritesItsReason) {
    buildList({"Level", "Why"});
    scene("Why", R"({"name": "Complete"},
                   {"name": "Restart", "children": [
                       {"name": "Reason", "components": [{"type": "TextLabel", "fields": {"text": "?"}}]}]})");
    Harness h(dir.string());
    ASSERT_TRUE(h.loadScene("Why"));
    const Ref<SceneObject> complete = h.find("Complete"), restart = h.find("Restart");
    EndPanels panels(complete, restart);
    panels.hideBoth();
    panels.lose("Crashed into a barrier");
    panels.lose("A truck missed its spot");
    EXPECT_TRUE(shown(h, "Restart"));
    EXPECT_EQ(h.find("Restart/Reason")->getComponent<TextLabel>()->text(), "Crashed into a barrier");

    ASSERT_TRUE(h.loadScene("Level"));
    const Ref<SceneObject> bare = h.find("Restart");
    EndPanels plain(complete, bare);
    plain.lose("no label to write");
    EXPECT_TRUE(shown(h, "Restart"));
}

}  // namespace
}  // namespace mh
