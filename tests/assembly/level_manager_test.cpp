// The assembly level manager: the labels and the level built at start, the
// bar filled per snapped part, and the panel with confetti 0.5 s after the
// last one, in both variants.
#include <algorithm>

#include "engine/fx/particle_effect.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "games/assembly/game_manager_game1.h"
#include "tests/assembly/assembly_fixture.h"

namespace mh::test {
namespace {

// Plays small generated levels through the level managers by dragging parts with the pointer.
// SetUp writes the templates, loadLevel wraps a complete scene around them, and the level number
// stored in the prefs before the load decides which one appears under BuildPoint. The grid helpers
// give positions local to the level, so a pointer position is a grid position plus kBuildPoint.
// What the manager does with each snap is read back from the labels, the bar, the panel, the
// plate, the confetti and the recorded sounds.
constexpr int kParts = 8;
// Off the origin, so a level built at the world origin instead of at this object would be noticed.
constexpr Vec2 kBuildPoint{0.5f, 0};

// Part i waits in a grid on the left and belongs on a grid on the right.
Vec2 trayOf(int i) {
    // Two columns 1.5 units apart, filled row by row through integer division: part 7 waits at
    // (-5, -1.5).
    return {-6.5f + 1.5f * static_cast<float>(i % 2), 3 - 1.5f * static_cast<float>(i / 2)};
}
Vec2 targetOf(int i) {
    // Three columns, 2 units apart both ways: target 7 is at (3.5, -1.5). The spacing exceeds the
    // 1.5-unit snap window, so a part dropped on a neighbour's target does not snap.
    return {1.5f + 2 * static_cast<float>(i % 3), 2.5f - 2 * static_cast<float>(i / 3)};
}

// Builds the template as JSON text, with part i aimed at target i by its path within the level.
// `name` is pasted in unescaped, so it must not contain quotes or backslashes.
std::string truckTemplate(const std::string& name, int parts) {
    std::string targets, loose;
    for (int i = 0; i < parts; ++i) {
        const std::string n = std::to_string(i);
        targets += (i ? "," : "") + markerJson("Target" + n, targetOf(i).x, targetOf(i).y);
        loose += (i ? "," : "") + partJson("Part" + n, trayOf(i).x, trayOf(i).y, 0.5f, "Truck/Target" + n);
    }
    return R"({"name": ")" + name + R"(", "children": [{"name": "Truck", "children": [)" + targets +
           R"(]}, {"name": "Parts", "children": [)" + loose + "]}]}";
}

class LevelManagerTest : public AssemblyTest {
protected:
    // Six templates for levels 1 to 5: the level number is the table index, so element 0 has to
    // exist too.
    void SetUp() override {
        AssemblyTest::SetUp();
        for (int i = 0; i <= 5; ++i)
            writeTemplate("trucks/level0" + std::to_string(i), truckTemplate("level0" + std::to_string(i), kParts));
    }

    // The manager's scene; `extraFields` is spliced into its fields.
    bool loadLevel(const std::string& manager, const std::string& nextLevel, const std::string& extraFields,
                   int endPart = kParts) {
        // Element i names template level0i, so the name of the built root tells which index the
        // manager used.
        std::string table;
        for (int i = 0; i <= 5; ++i)
            table += std::string(i ? "," : "") + R"({"template": "trucks/level0)" + std::to_string(i) + "\"}";
        // The starting values differ from what the manager must set: the start label reads "?",
        // the bar is half full and the confetti is active. A test that finds "0", an empty bar and
        // hidden confetti therefore knows the manager did it. `endPart` is passed separately and
        // must match the part count of the templates.
        return load(cameraJson() + "," + soundManager().text() + R"(,
            {"name": "BuildPoint", "position": )" +
                    vec(kBuildPoint.x, kBuildPoint.y).dump() + R"(},
            {"name": "Plate"},
            {"name": "Hud", "children": [
                {"name": "Level", "components": [{"type": "TextLabel"}]},
                {"name": "Start", "components": [{"type": "TextLabel", "fields": {"text": "?"}}]},
                {"name": "End", "components": [{"type": "TextLabel"}]},
                {"name": "Fill", "components": [{"type": "Image", "fields": {"fillAmount": 0.5}}]}]},
            {"name": "Confetti", "children": [
                {"name": "A", "components": [{"type": "ParticleEffect", "fields": {"playOnStart": true}}]},
                {"name": "B", "components": [{"type": "ParticleEffect", "fields": {"playOnStart": true}}]}]},
            {"name": "Panel", "active": false, "components": [{"type": ")" +
                    nextLevel + R"("}]},
            {"name": "LevelController", "components": [{"type": ")" +
                    manager + R"(", "fields": {
                "_buildPoint": {"ref": "BuildPoint"}, "_levelGame": [)" +
                    table + R"(],
                "leveText": {"ref": "Hud/Level"}, "startText": {"ref": "Hud/Start"}, "endText": {"ref": "Hud/End"},
                "uiFillImage": {"ref": "Hud/Fill"},
                "confettiExplosion": [{"ref": "Confetti/A"}, {"ref": "Confetti/B"}],
                "_endPart": )" +
                    std::to_string(endPart) + R"(, "_levelComplete": {"ref": "Panel"})" + extraFields + "}}]}");
    }
    // Stores the level number first, because the manager reads it while the scene starts.
    bool loadGame1(int counter) {
        h->prefs().setInt("levelTruckGame1", counter);
        return loadLevel("GameManagerGame1", "NextLevelGame1", R"(, "plitaFon": {"ref": "Plate"})");
    }

    // Empty when no level has been built.
    std::string levelRoot() {
        SceneObject& bp = obj("BuildPoint");
        return bp.transform().childCount() ? bp.transform().child(0)->name() : "";
    }
    // Places parts `from` up to but not including `to`, and checks that each one landed exactly on
    // its target. A failed check ends only this helper, not the calling test.
    void placeParts(int from, int to) {
        const std::string root = "BuildPoint/" + levelRoot() + "/Parts/Part";
        for (int i = from; i < to; ++i) {
            drag(kBuildPoint + trayOf(i), kBuildPoint + targetOf(i));
            ASSERT_EQ(at(root + std::to_string(i)), kBuildPoint + targetOf(i)) << "part " << i;
        }
    }
    std::string text(const std::string& path) { return obj(path).getComponent<TextLabel>()->text(); }
    float fill() { return obj("Hud/Fill").getComponent<Image>()->fillAmount(); }
    bool active(const std::string& path) { return obj(path).activeInHierarchy(); }
    int bursts(const std::string& path) { return obj(path).getComponent<ParticleEffect>()->burstCount(); }
    int winSounds() const {
        const auto s = sounds();
        return static_cast<int>(std::count(s.begin(), s.end(), "game_win"));
    }
    // The state from the start of a level until the end sequence fires, so it also holds during
    // the delay after the last part.
    void expectAssembling() {
        EXPECT_FALSE(active("Panel"));
        EXPECT_TRUE(active("Plate"));
        EXPECT_FALSE(active("Confetti/A"));
        EXPECT_FALSE(active("Confetti/B"));
        EXPECT_EQ(winSounds(), 0);
    }
};

TEST_F(LevelManagerTest, StartShowsTheCounterAndBuildsThatElementAtTheBuildPoint) {
    // The first and last levels of the table, loaded one after the other in the same harness.
    for (int counter : {1, 5}) {
        SCOPED_TRACE(counter);
        ASSERT_TRUE(loadGame1(counter));
        EXPECT_EQ(text("Hud/Level"), "Level " + std::to_string(counter));
        EXPECT_EQ(text("Hud/Start"), "0");
        EXPECT_EQ(text("Hud/End"), "8");
        EXPECT_FLOAT_EQ(fill(), 0);
        EXPECT_EQ(levelRoot(), "level0" + std::to_string(counter));
        EXPECT_EQ(obj("BuildPoint/" + levelRoot()).transform().position().xy(), kBuildPoint);
        expectAssembling();
    }
}

TEST_F(LevelManagerTest, SevenOfEightFillsExactlySevenEighthsAndNothingElse) {
    ASSERT_TRUE(loadGame1(2));
    placeParts(0, 7);
    // 7 times 1/8 has no rounding in binary, so exact equality is fair here.
    EXPECT_EQ(fill(), 0.875f);
    // Far longer than the half-second delay, so an end sequence started one part early would show.
    h->runFor(2);
    expectAssembling();
    EXPECT_EQ(text("Hud/Start"), "0");  // only the bar shows progress
}

TEST_F(LevelManagerTest, FillIsTheReciprocalOfThePartCountTimesThePartsPlacedInSinglePrecision) {
    // With six parts the order shows: 1/6 * 5 rounds up where 5/6 would not.
    for (int i = 0; i <= 5; ++i) writeTemplate("trucks/level0" + std::to_string(i), truckTemplate("six", 6));
    h->prefs().setInt("levelTruckGame2", 1);
    // The part count goes down to 6 along with the templates; with the default 8 the bar could not
    // fill.
    ASSERT_TRUE(loadLevel("GameManagerGame2", "NextLevelGame2", "", 6));
    placeParts(0, 5);
    // 1/6 as a float is slightly high, about 0.16666667163. Five times that is 0.83333335817,
    // which rounds to the float above the one nearest 5/6.
    EXPECT_EQ(fill(), 0.833333373f);
    EXPECT_NE(fill(), 5.0f / 6.0f);
    placeParts(5, 6);
    // The same small excess disappears at six parts: the product rounds to exactly 1, so the bar
    // ends full.
    EXPECT_EQ(fill(), 1.0f);
}

TEST_F(LevelManagerTest, CountsOnlyWhileEnabled) {
    ASSERT_TRUE(loadGame1(1));
    placeParts(0, 2);
    EXPECT_EQ(fill(), 0.25f);
    obj("LevelController").setActive(false);
    placeParts(2, 3);  // snaps, but nobody is listening
    EXPECT_EQ(fill(), 0.25f);
    obj("LevelController").setActive(true);
    placeParts(3, 4);
    // Three eighths after four snaps: the one made while the manager was inactive is not made up
    // for, and the two counted before it are kept.
    EXPECT_EQ(fill(), 0.375f);
}

TEST_F(LevelManagerTest, LastPartShowsPanelAndConfettiHalfASecondLater) {
    ASSERT_TRUE(loadGame1(3));
    placeParts(0, 7);
    drag(kBuildPoint + trayOf(7), kBuildPoint + targetOf(7));  // the release frame is the snap
    EXPECT_EQ(fill(), 1.0f);
    // The effects have playOnStart set and may already have burst during loading, so only the
    // increase is checked.
    const int burstsBefore = bursts("Confetti/A");
    // At 60 steps a second, 29 steps fall one short of the delay and the 30th reaches it.
    h->step(29);  // 0.483 s after the snap
    expectAssembling();
    h->step(1);  // 0.5 s after it
    EXPECT_TRUE(active("Panel"));
    EXPECT_FALSE(active("Plate"));
    EXPECT_TRUE(active("Confetti/A"));
    EXPECT_TRUE(active("Confetti/B"));
    // Exactly one more burst each: showing the confetti plays it once.
    EXPECT_EQ(bursts("Confetti/A"), burstsBefore + 1);
    EXPECT_EQ(bursts("Confetti/B"), burstsBefore + 1);
    h->step(1);  // the panel's own start step plays the win sound
    EXPECT_EQ(winSounds(), 1);
    EXPECT_EQ(text("Hud/Start"), "0");
}

TEST_F(LevelManagerTest, SecondVariantHasNoPlate) {
    h->prefs().setInt("levelTruckGame2", 4);
    // The field is not there to set...
    EXPECT_FALSE(loadLevel("GameManagerGame2", "NextLevelGame2", R"(, "plitaFon": {"ref": "Plate"})"));
    // The failed load must name the unknown field in the log, which shows it failed for that
    // reason and not another.
    const auto& log = Log::lines();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("plitaFon") != std::string::npos; }));
    // ...and nothing but the panel and the confetti changes at the end.
    ASSERT_TRUE(loadLevel("GameManagerGame2", "NextLevelGame2", ""));
    EXPECT_EQ(text("Hud/Level"), "Level 4");
    EXPECT_EQ(levelRoot(), "level04");
    placeParts(0, 8);
    // placeParts returns on the frame of the last snap, so this runs for just the length of the
    // delay.
    h->runFor(0.5);
    EXPECT_TRUE(active("Panel"));
    EXPECT_TRUE(active("Confetti/A"));
    EXPECT_TRUE(active("Confetti/B"));
    EXPECT_TRUE(active("Plate"));  // the first variant would have hidden it
}

}  // namespace
}  // namespace mh::test
