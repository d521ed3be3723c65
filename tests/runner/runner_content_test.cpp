// The runner's content check, over the shipped files and over broken ones.
#include <algorithm>

#include "engine/data/content.h"
#include "games/runner/runner.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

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
    for (const auto& e : errors) ADD_FAILURE() << e.text();
}

class RunnerContentTest : public RunnerTest {};

TEST_F(RunnerContentTest, AFinishTileWithoutItsBoxOrMarkerAndAShortCarTableAreNamed) {
    writeFile(dir / "build.json", R"({"scenes": ["Game3Menu", "Game3Level"]})");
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
    EXPECT_TRUE(mentions(errors, "expected at least 2 cars"));
    EXPECT_EQ(errors.size(), 3u);
}

}  // namespace
}  // namespace mh::test
