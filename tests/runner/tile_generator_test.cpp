// The tile track: how many tiles, where they stand, and when each of the
// two generators builds.
#include "games/runner/tile_generator.h"

#include <set>

#include "engine/core/random.h"
#include "games/runner/obstacle_rendering.h"
#include "tests/runner/runner_fixture.h"

namespace mh::test {
namespace {

// Lays tracks from three small templates and checks where the tiles end up and in which step they
// appear. SetUp writes the templates, generator() turns a type and count bounds into scene JSON,
// and gen() reads the built tiles back. The templates carry positions and turns of their own, so a
// generator that merely copied them would fail the placement checks. The last test covers the
// obstacle dropper, which places a template relative to itself.
class TileGeneratorTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // Lengths 10 and 20; the middle one authored at height 3, turned, and off-centre in x.
        writeTemplate("t/start", R"({"name": "start", "position": [5, 0, 7], "scale": [1, 1, 10]})");
        writeTemplate("t/mid",
                      R"({"name": "mid", "position": [4, 3, 9], "rotation": [0, 45, 10], "scale": [1, 2, 20]})");
        writeTemplate("t/finish", R"({"name": "finish", "scale": [1, 1, 10], "children": [{"name": "Finish"}]})");
    }
    // Returns two comma-separated objects without outer brackets, for load or loadOnly to wrap.
    // The upper bound is exclusive: 3 and 4 give exactly three tiles.
    std::string generator(const std::string& type, int min, int max, const std::string& at = "[0, 0, 0]") {
        return R"({"name": "Player", "tag": "Player"}, {"name": "Gen", "position": )" + at +
               R"(, "components": [{"type": ")" + type + R"(", "fields": {
                   "tilePrefabs": [{"template": "t/mid"}], "tileStart": {"template": "t/start"},
                   "tileFinish": {"template": "t/finish"}, "minPlatfor": )" +
               std::to_string(min) + R"(, "maxPlatfor": )" + std::to_string(max) + "}}]}";
    }
    // Looks up the Game3 component, so a scene with the planet generator has to ask for its own
    // type.
    const TileGenerator& gen() { return get<TileGeneratorGame3>("Gen"); }
};

TEST_F(TileGeneratorTest, DefaultBoundsGiveSevenOrEightTilesNeverNine) {
    // This scene leaves both bounds out. Collecting the sizes over 40 seeds proves two things at
    // once: 7 and 8 both turn up, and no other count does.
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        ASSERT_TRUE(
            load(R"({"name": "Player", "tag": "Player"}, {"name": "Gen", "components": [{"type": "TileGeneratorGame3",
            "fields": {"tilePrefabs": [{"template": "t/mid"}], "tileStart": {"template": "t/start"},
                       "tileFinish": {"template": "t/finish"}}}]})"));
        const auto& tiles = gen().tiles();
        seen.insert(static_cast<int>(tiles.size()));
        ASSERT_GE(tiles.size(), 2u);
        EXPECT_EQ(tiles.front()->name(), "start");
        EXPECT_EQ(tiles.back()->name(), "finish");
    }
    EXPECT_EQ(seen, (std::set<int>{7, 8}));
}

TEST_F(TileGeneratorTest, TilesStandEndToEndFromSpawnPosCentredOnXZeroAtTheirAuthoredHeight) {
    // The generator stands at (7, 8, 9) so that any use of its own position would show in the
    // tiles.
    ASSERT_TRUE(load(generator("TileGeneratorGame3", 3, 4, "[7, 8, 9]")));
    const auto& tiles = gen().tiles();
    ASSERT_EQ(tiles.size(), 3u);
    // The z scale is the length, and the track begins at z = -20. The start covers -20 to -10
    // (centre -15), the middle -10 to 10 (centre 0), the finish 10 to 20 (centre 15). Height 3
    // survives from the middle template, while its x, z and rotation do not.
    const Vec3 expected[] = {{0, 0, -15}, {0, 3, 0}, {0, 0, 15}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tiles[i]->transform().position(), expected[i]) << "tile " << i;
        EXPECT_EQ(tiles[i]->transform().rotation(), Quat::identity()) << "tile " << i;
        EXPECT_EQ(tiles[i]->transform().parent(), nullptr);
    }
    // The next free edge: -20 + 10 + 20 + 10.
    EXPECT_FLOAT_EQ(gen().nextSpawn(), 20);
}

TEST_F(TileGeneratorTest, ACountOfOnePlacesStartThenFinishDirectlyBeyondIt) {
    ASSERT_TRUE(load(generator("TileGeneratorGame3", 1, 2)));
    const auto& tiles = gen().tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0]->name(), "start");
    EXPECT_EQ(tiles[1]->name(), "finish");
    // The start ends at -10, so a finish of length 10 has its centre at -5. A count of one still
    // gives two tiles.
    EXPECT_FLOAT_EQ(tiles[1]->transform().position().z, -5);
}

TEST_F(TileGeneratorTest, TheRunnerBuildsAtItsStartStepThePlanetRunnerWhenItWakes) {
    // loadOnly stops short of the first frame, which lets the test look between waking and
    // starting.
    ASSERT_TRUE(loadOnly(generator("TileGeneratorGame3", 3, 4)));
    EXPECT_TRUE(gen().tiles().empty()) << "before the first frame";
    h->step(1);
    EXPECT_EQ(gen().tiles().size(), 3u);

    ASSERT_TRUE(loadOnly(generator("TileGeneratorGame6Planet", 3, 4)));
    EXPECT_EQ(get<TileGeneratorGame6Planet>("Gen").tiles().size(), 3u) << "built in the wake-up step";
}

TEST_F(TileGeneratorTest, ObstacleDropsFiveUnitsAboveItselfWithNoParent) {
    writeTemplate("t/rock", R"({"name": "rock", "rotation": [0, 30, 0]})");
    ASSERT_TRUE(load(R"({"name": "Tile", "position": [1, 2, 3], "scale": [1, 1, 20], "children": [
        {"name": "Drop", "position": [0, 0.5, 0.25], "components": [{"type": "ObstacleRendering",
            "fields": {"_obstacle": [{"template": "t/rock"}]}}]}]})"));
    // The drop point's local z is stretched by the tile: 3 + 0.25 x 20 = 8. Its height is 2 + 0.5,
    // and the five units on top make 7.5.
    const SceneObject* rock = get<ObstacleRendering>("Tile/Drop").obstacle();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->transform().position(), (Vec3{1, 7.5f, 8}));
    // The template is turned 30 degrees, and the dropped copy does not keep that.
    EXPECT_EQ(rock->transform().rotation(), Quat::identity());
    EXPECT_EQ(rock->transform().parent(), nullptr);
}

}  // namespace
}  // namespace mh::test
