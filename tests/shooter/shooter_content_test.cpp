// The shooter's data checks: the content check over the shipped scene and
// broken ones, and the boundary record's own field errors.
#include <algorithm>

#include "engine/data/content.h"
#include "games/shooter/shooter_content_check.h"
#include "tests/shooter/shooter_fixture.h"

namespace mh::test {
namespace {

// Puts shooter scenes through the content check and the loader, and looks for the expected words
// among the errors they collect. The shipped content must give no error at all, while each broken
// scene is written into the test's own folder and must give an error naming its object, component
// and field. Errors are matched by substring, so a case states only the telling part of a message.
bool mentions(const std::vector<DataError>& errors, const std::string& words) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const DataError& e) { return e.text().find(words) != std::string::npos; });
}

TEST(ShooterContent, TheShippedSceneAndTemplatesPassTheCheck) {
    registerEngineTypes();
    registerGameTypes();
    ContentLibrary content(MINIHAUL_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.loadBuildList(error)) << error;
    std::vector<DataError> errors;
    validateShooterContent(content, errors);
    // Load errors get their own list, and both lists are reported entry by entry, so one run shows
    // every fault in the shipped data.
    std::vector<DataError> loadErrors;
    EXPECT_NE(content.sceneByName("Game2_SpaceShooter", loadErrors), nullptr);
    for (const auto& e : errors) ADD_FAILURE() << e.text();
    for (const auto& e : loadErrors) ADD_FAILURE() << e.text();
}

class ShooterContentTest : public ShooterTest {
protected:
    // Each call overwrites the same two files and reads them through a new ContentLibrary, so a
    // case never sees the objects of the one before.
    std::vector<DataError> check(const std::string& objects) {
        writeFile(dir / "build.json", R"({"scenes": ["Game2_SpaceShooter"]})");
        writeFile(dir / "scenes" / "Game2_SpaceShooter.json", sceneJson(objects));
        ContentLibrary content(dir.string());
        std::string error;
        EXPECT_TRUE(content.loadBuildList(error)) << error;
        std::vector<DataError> errors;
        validateShooterContent(content, errors);
        return errors;
    }
};

TEST_F(ShooterContentTest, NoHazardsANullHazardAFlatBackgroundAndAStrayHardenerAreNamed) {
    // Left open after "hazards": so that each case supplies the list and then closes fields,
    // component, list and object with "}}]}".
    const std::string controller = R"({"name": "GC", "components": [{"type": "Done_GameController", "fields": {"hazards": )";
    struct Case {
        std::string objects, words;
    } cases[] = {
        {controller + "[]}}]}", "GC', component 'Done_GameController', field 'hazards': expected at least one"},
        {controller + R"([{"template": "t/rock"}, null]}}]})", "field 'hazards[1]': expected a hazard template"},
        {R"({"name": "Stars", "components": [{"type": "Done_BGScroller", "fields": {"tileSizeZ": 0}}]})",
         "field 'tileSizeZ': expected a tile length above 0"},
        {R"({"name": "Nothing"})", "expected one controller in the scene, found 0"},
        {R"({"name": "Waves", "components": [{"type": "WaveHardener"}]})",
         "Waves', component 'WaveHardener': expected a Done_GameController on the same object"},
    };
    // A scene may raise further errors, as "Stars" also lacks a controller; the case only needs
    // its words to be among them.
    for (const Case& c : cases) {
        const auto errors = check(c.objects);
        EXPECT_TRUE(mentions(errors, c.words)) << c.words << "\n" << (errors.empty() ? "no error" : errors[0].text());
    }
}

TEST_F(ShooterContentTest, ABoundaryMustHaveItsFourSidesInOrder) {
    struct Case {
        std::string boundary, words;
    } cases[] = {
        {R"({"xMin": -4, "xMax": 4, "zMin": 0})", "expected the number \"zMax\""},
        {R"({"xMin": 4, "xMax": -4, "zMin": 0, "zMax": 0})", "xMin <= xMax"},
        {R"({"xMin": -4, "xMax": 4, "zMin": 0, "zMax": 0, "yMax": 3})", "unknown boundary key \"yMax\""},
        {R"([-4, 4, 0, 0])", "expected {\"xMin\""},
    };
    for (const Case& c : cases) {
        const std::string file = writeFile(dir / "ship.json", sceneJson(R"({"name": "Ship", "components": [
            {"type": "Done_PlayerController", "fields": {"boundary": )" + c.boundary + "}}]}"));
        std::vector<DataError> errors;
        // Boundary faults come out of reading the scene's fields, so the file is loaded directly
        // and validateShooterContent is not involved. The first expectation checks where the error
        // is placed, the second what it says.
        h->content().sceneFromFile(file, errors);
        EXPECT_TRUE(mentions(errors, "Ship', component 'Done_PlayerController', field 'boundary'")) << c.words;
        EXPECT_TRUE(mentions(errors, c.words)) << c.words << "\n" << (errors.empty() ? "no error" : errors[0].text());
    }
}

}  // namespace
}  // namespace mh::test
