// The runner's content check, over the shipped files and over broken ones.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/data/content.h"
#include "games/runner/runner.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

// Checks the runner's content twice over: the shipped files must give no errors, and a small
// broken set written by the test must give exactly the expected ones. Both load the build list
// into a ContentLibrary first and then let validateRunnerContent fill a list of errors, which
// mentions searches by a part of their text. Another test reads the shipped car and cone templates
// directly as JSON and compares their widths.
bool mentions(const std::vector<DataError>& errors, const std::string& words) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const DataError& e) { return e.text().find(words) != std::string::npos; });
}

TEST(RunnerContent, ShippedScenesPassTheCheck) {
    registerGameTypes();
    ContentLibrary content(MINIHAUL_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(content.loadBuildList(error)) << error;
    std::vector<DataError> errors;
    validateRunnerContent(content, errors);
    // ADD_FAILURE does not stop the test, so one run reports the whole list of errors.
    for (const auto& e : errors) ADD_FAILURE() << e.text();
}

// The knock tile's cones are to be knocked by a car that steers, not by one
// that drives straight (brushing one turned the car off its heading).
TEST(RunnerContent, TheKnockTilesConesStandClearOfAStraightCarsPath) {
    const std::filesystem::path root = MINIHAUL_CONTENT_DIR;
    const auto read = [](const std::filesystem::path& file) { return nlohmann::json::parse(std::ifstream(file)); };
    float halfWidth = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "templates/runner/cars")) {
        const nlohmann::json car = read(entry.path());
        for (const auto& c : car["root"]["components"])
            if (c["type"] == "BoxCollider") halfWidth = std::max(halfWidth, c["fields"]["size"][0].get<float>() / 2);
    }
    // Uses the widest car's half width. With no box found it would stay 0 and nearly any cone
    // would pass, so the test stops here instead.
    ASSERT_GT(halfWidth, 0);
    int cones = 0;
    const nlohmann::json knock = read(root / "templates/runner/obstacles/knock.json");
    for (const auto& child : knock["root"]["children"]) {
        // Both values are gathered before deciding, because the box may be listed before or after
        // DeleteObstacles.
        bool cone = false;
        float coneHalf = 0;
        for (const auto& c : child["components"]) {
            cone = cone || c["type"] == "DeleteObstacles";
            if (c["type"] == "BoxCollider") coneHalf = c["fields"]["size"][0].get<float>() / 2;
        }
        if (!cone) continue;
        ++cones;
        // The cone's inner edge must lie outside the car's side for a car driving along x 0. For
        // instance, a cone 1 wide at x -2 has its edge 1.5 from the middle, which clears a car 1.8
        // wide, whose side is at 0.9.
        EXPECT_GT(std::fabs(child["position"][0].get<float>()) - coneHalf, halfWidth) << child["name"];
    }
    EXPECT_EQ(cones, 2);
}

class RunnerContentTest : public RunnerTest {};

TEST_F(RunnerContentTest, AFinishTileWithoutItsBoxOrMarkerAndAShortCarTableAreNamed) {
    writeFile(dir / "build.json", R"({"scenes": ["Game3Menu", "Game3Level"]})");
    // The wall has the tag but no collider, and the root is named "finish" in lower case, which
    // does not count as the "Finish" marker.
    writeTemplate("t/finish", R"({"name": "finish", "scale": [1, 1, 10], "children": [
        {"name": "Wall", "tag": "FinishBox"}]})");
    writeTemplate("t/car", R"({"name": "car"})");
    writeFile(dir / "scenes" / "Game3Level.json", sceneJson(R"({"name": "Gen", "components": [
        {"type": "TileGeneratorGame3", "fields": {"tileStart": {"template": "t/finish"}, "tileFinish": {"template": "t/finish"}}}]},
        {"name": "Cars", "components": [{"type": "CarGeneratorGame3", "fields": {"_levelCar": [{"template": "t/car"}]}}]})"));
    writeFile(dir / "scenes" / "Game3Menu.json", sceneJson(R"({"name": "Menu", "components": [
        {"type": "ButtonManagerMenu3", "fields": {"_levelMenuGame3": [{"template": "t/car"}, {"template": "t/car"}]}}]})"));
    ContentLibrary content(dir.string());
    std::string error;
    ASSERT_TRUE(content.loadBuildList(error)) << error;
    std::vector<DataError> errors;
    validateRunnerContent(content, errors);
    EXPECT_TRUE(mentions(errors, "collider tagged \"FinishBox\"")) << "a tagged object without a collider";
    EXPECT_TRUE(mentions(errors, "object named \"Finish\""));
    // The menu offers two cars and the level's table holds one, so a stored choice of 1 would have
    // no entry there.
    EXPECT_TRUE(mentions(errors, "expected at least 2 cars"));
    // The exact count shows that nothing else is reported, even with the same tile used as the
    // start.
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
}  // namespace mh::test
