// The soak fails on what it is there to catch (an error line, a heap that
// grows with reloads) and passes a quiet scene; `minihaul soak` says so.
#include "bots/soak.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/data/registry.h"
#include "tests/runtime/command.h"
#include "tests/support/fixture.h"

using ::testing::HasSubstr;

namespace mh {
namespace {

// Logs an error when its button is pressed.
class SoakTestAlarm final : public Component {
public:
    static void describe(TypeInfo<SoakTestAlarm>& t) { t.method("Ring", &SoakTestAlarm::Ring); }
    void Ring() { Log::error("the alarm rang"); }
};

// Keeps a quarter of a megabyte for good at every wake: the leak a scene
// makes when it subscribes to a process-wide list and never lets go.
std::vector<std::vector<char>> hoard;
class SoakTestHoarder final : public Component {
public:
    static void describe(TypeInfo<SoakTestHoarder>&) {}
    void onWake() override { hoard.emplace_back(256 * 1024, 'h'); }
};

// A full-screen button that rings the alarm, so any tap or press finds it.
std::string alarmScene() {
    return test::sceneJson(R"(
      {"name": "Alarm", "components": [{"type": "SoakTestAlarm"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Ring", "components": [
          {"type": "UiRect", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}},
          {"type": "Image"},
          {"type": "Button", "fields": {"onClick": [
            {"target": {"ref": "Alarm"}, "component": "SoakTestAlarm", "method": "Ring"}]}}]}]})");
}

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        registerType<SoakTestAlarm>("SoakTestAlarm");
        registerType<SoakTestHoarder>("SoakTestHoarder");
        dir = test::freshDir();
        test::writeFile(dir / "build.json", R"({"scenes": ["Quiet", "Alarm", "Hoard"]})");
        test::writeFile(dir / "scenes/Quiet.json",
                        test::sceneJson(R"({"name": "Box", "components": [{"type": "Shape"}]})"));
        test::writeFile(dir / "scenes/Alarm.json", alarmScene());
        test::writeFile(dir / "scenes/Hoard.json",
                        test::sceneJson(R"({"name": "Hoarder", "components": [{"type": "SoakTestHoarder"}]})"));
    }
    void TearDown() override { hoard.clear(); }
    std::filesystem::path dir;
};

TEST_F(Soak, FailsOnAnErrorLineOrAGrowingHeapAndPassesAQuietScene) {
    struct Case {
        const char* scene;
        double seconds;
        int reloads;
        const char* failure;  // empty: passes
    } cases[] = {
        {"Quiet", 30, 40, ""},
        {"Alarm", 600, 0, "an error line: the alarm rang (at "},
        {"Hoard", 0, 40, "the heap grows with reloads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        SoakOptions o;
        o.content = dir.string();
        o.scenes = {c.scene};
        o.seconds = c.seconds;
        o.reloads = c.reloads;
        const SoakReport r = runSoak(o);
        if (*c.failure == '\0') {
            EXPECT_TRUE(r.ok()) << r.failure;
            EXPECT_NEAR(r.playedSeconds, c.seconds, 1e-3);
            EXPECT_EQ(r.reloads, c.reloads);
            continue;
        }
        EXPECT_THAT(r.failure, HasSubstr(c.failure));
        EXPECT_THAT(r.failure, HasSubstr(std::string(", in ") + c.scene + "; pointer"));
        EXPECT_LT(r.playedSeconds, 60);  // the first fault ends the soak
    }
}

TEST(SoakCommand, PlaysTheGivenScenesAndSaysWhatItDid) {
    Result r = run("soak --seconds 20 --reloads 20 --seed 3 --scene Hub --scene Game1Menu");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("soak: passed: 20 s of play"));
    EXPECT_THAT(r.out, HasSubstr("20 reloads (peak heap"));
    struct Bad {
        const char* args;
        int status;
        const char* message;
    } bad[] = {
        {"soak --reloads -1", 2, "--reloads wants a non-negative integer"},
        {"soak --seconds", 2, "--seconds needs a value"},
        {"soak --frames 3", 2, "soak: unknown option --frames"},
        {"soak --scene Nowhere --seconds 1", 1, "the scene \"Nowhere\" is not in the build list"},
    };
    for (const Bad& b : bad) {
        Result e = run(b.args);
        EXPECT_EQ(e.status, b.status) << b.args << "\n" << e.out;
        EXPECT_THAT(e.out, HasSubstr(b.message)) << b.args;
    }
}

}  // namespace
}  // namespace mh
