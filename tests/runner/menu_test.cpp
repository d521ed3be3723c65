// The car menu and the level's car builder.
#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "games/runner/button_manager_menu3.h"
#include "games/runner/car_generator_game3.h"
#include "shell/level_store.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

// Drives the car menu and the level's car builder through the harness, checking labels, stored
// keys and the car standing at the build point. The fixture writes three car templates before a
// test loads menuScene(), because that scene names them. Browsing calls the menu's methods by name
// and steps a frame, and Start hands the chosen index to the level through the CurrentTruck key.
// The last test does without the fixture: it presses Start in the shipped content and listens
// across the scene change.
class CarMenuTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        for (const char* car : {"Jeep", "Van", "Racer"})
            writeTemplate(std::string("cars/") + car, R"({"name": ")" + std::string(car) + "\"}");
    }
    std::string menuScene() {
        // The sound manager's text comes first, so the raw string continues the object list with a
        // comma. The order in _levelMenuGame3 gives the car numbers used below: 0 Jeep, 1 Van, 2
        // Racer.
        return soundManager().text() + R"(, {"name": "BuildPoint", "position": [1, 2, 3]},
            {"name": "Menu", "components": [{"type": "ButtonManagerMenu3", "fields": {
                "coinText": {"ref": "Canvas/Coins"}, "levelCaunt": {"ref": "Canvas/Level"},
                "carName": {"ref": "Canvas/Name"}, "_buildPoint": {"ref": "BuildPoint"},
                "_levelMenuGame3": [{"template": "cars/Jeep"}, {"template": "cars/Van"}, {"template": "cars/Racer"}]}}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Coins", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
                {"name": "Level", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
                {"name": "Name", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]}]})";
    }
    ButtonManagerMenu3& menu() { return get<ButtonManagerMenu3>("Menu"); }
    // Browses by the arrows, through the menu's bound methods, one frame each.
    void browse(const char* method) {
        // A failed ASSERT returns from this helper alone: the frame is not stepped, but the
        // calling test goes on.
        ASSERT_TRUE(h->call("Menu", "ButtonManagerMenu3", method));
        h->step(1);
    }
    int carsOnDisplay() { return obj("BuildPoint").transform().childCount(); }
};

TEST_F(CarMenuTest, FirstRunShowsNoCoinsLevelOneAndTheFirstCarAndCreatesTheThreeKeys) {
    ASSERT_TRUE(load(menuScene()));
    EXPECT_EQ(text("Canvas/Coins"), "0");
    EXPECT_EQ(text("Canvas/Level"), "1");
    EXPECT_EQ(text("Canvas/Name"), "Jeep") << "the template's name, no copy suffix";
    EXPECT_EQ(menu().displayedCar()->transform().position(), (Vec3{1, 3, 3})) << "one unit above the build point";
    const auto prefs = h->dump()["prefs"];
    for (const char* key : {"levelTruckGame3", "CoinGame3", "CurrentTruck"}) EXPECT_TRUE(prefs.contains(key)) << key;
    EXPECT_EQ(prefs["levelTruckGame3"], 1);
}

TEST_F(CarMenuTest, RightWrapsToTheFirstCarAndLeftStopsAtIt) {
    // Stored before the load, because the menu takes its first car from this key. With three cars,
    // 2 is the last, so one press right has to wrap.
    h->prefs().setInt(std::string(keys::CurrentTruck), 2);
    ASSERT_TRUE(load(menuScene()));
    EXPECT_EQ(text("Canvas/Name"), "Racer");
    browse("RightMenuArena");
    EXPECT_EQ(menu().currentCar(), 0);
    EXPECT_EQ(text("Canvas/Name"), "Jeep");
    // Counted after the right arrow's press, so the one sound added below belongs to the left
    // arrow.
    const std::size_t before = sounds().size();
    browse("LeftMenuArena");
    EXPECT_EQ(menu().currentCar(), 0);
    EXPECT_EQ(text("Canvas/Name"), "Jeep");
    EXPECT_EQ(carsOnDisplay(), 1) << "rebuilt, and only one car at a time";
    EXPECT_EQ(sounds().size(), before + 1) << "the left arrow still plays the button sound";
    EXPECT_EQ(readKey(keys::CurrentTruck), 2) << "the arrows store nothing";
}

TEST_F(CarMenuTest, StartStoresTheCarAndTheLevelBuildsItFromItsOwnTableWhenItWakes) {
    ASSERT_TRUE(load(menuScene()));
    browse("RightMenuArena");
    ASSERT_TRUE(h->call("Menu", "ButtonManagerMenu3", "StartLevelGame3"));
    EXPECT_EQ(readKey(keys::CurrentTruck), 1);
    // The level's table has two cars against the menu's three. Only the index crosses over: 1
    // picks the Van from this table.
    ASSERT_TRUE(loadOnly(R"({"name": "BuildPoint", "position": [0, 1, -12]},
        {"name": "Gen", "components": [{"type": "CarGeneratorGame3", "fields": {"_buildPoint": {"ref": "BuildPoint"},
            "_levelCar": [{"template": "cars/Jeep"}, {"template": "cars/Van"}]}}]})"));
    const SceneObject* car = get<CarGeneratorGame3>("Gen").car();
    ASSERT_NE(car, nullptr) << "built before any start step";
    EXPECT_EQ(car->name(), "Van");
    EXPECT_EQ(car->transform().position(), (Vec3{0, 1, -12}));
    EXPECT_EQ(car->transform().parent(), h->find("BuildPoint"));
}

// The shipped menu's Start button loads the level in the frame it is pressed:
// its click is still sounding in the level, with the menu gone.
TEST(CarMenuContent, StartsClickIsHeardOverTheLevelItLoads) {
    registerGameTypes();
    resetGameState();
    Harness h(MINIHAUL_CONTENT_DIR);
    ASSERT_TRUE(h.loadScene("Game3Menu"));
    h.step(2);
    ASSERT_TRUE(h.click("Canvas/Start"));
    h.step(1);
    ASSERT_EQ(h.scene().name(), "Game3Level");
    EXPECT_EQ(h.find("Menu"), nullptr);
    const RecordingBackend& played = *h.engine().system<AudioSystem>()->recording();
    // Asks for the one-shots still sounding at the current clock time, so a click cut short by the
    // scene change would be missing from the list.
    const std::vector<std::string> sounding = played.oneShotsSounding(Clock::get().time);
    EXPECT_NE(std::find(sounding.begin(), sounding.end(), "button"), sounding.end());
    resetGameState();
}

}  // namespace
}  // namespace mh::test
