// The content check of the parking levels: the table's length, and a level
// whose truck has no spot of its own, each named by file, object,
// component and field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/harness.h"
#include "games/parking/parking.h"
#include "games/register.h"
#include "tests/support/fixture.h"

namespace mh::test {
namespace {

// These fragments are joined with commas into a template's children. The spot refers to its truck
// by the name "TruckA", so the two must agree.
const char* kTruck = R"({"name": "TruckA", "tag": "Truck", "position": [0, 1, -4], "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "CarObject"}]})";
const char* kSpot =
    R"({"name": "Spot", "components": [{"type": "ParkTruck", "fields": {"targetTruck": {"ref": "TruckA"}}}]})";
const char* kGround =
    R"({"name": "Ground", "layer": "DrawSurface", "components": [{"type": "BoxCollider"}, {"type": "Ground"}]})";

// Builds a small content directory for each test: two level templates from SetUp, then a scene
// whose table check fills with the names it is given.
class ParkingContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        dir = freshDir();
        writeFile(dir / "build.json", R"({"scenes": ["Game11_DrawDrive"], "layers": {"DrawSurface": 8}})");
        level("ok", std::string(kTruck) + "," + kSpot + "," + kGround);
        level("nospot", std::string(kTruck) + "," + kGround);
    }
    // The file lands in templates/p, which is why the table refers to it as "p/" plus the name.
    void level(const std::string& name, const std::string& children) {
        writeFile(dir / "templates" / "p" / (name + ".json"),
                  R"({"format": 1, "root": {"name": ")" + name + R"(", "children": [)" + children + "]}}");
    }
    std::vector<DataError> check(const std::vector<std::string>& table) {
        std::string list;
        for (const std::string& t : table)
            list += (list.empty() ? "" : ",") + std::string(R"({"template": "p/)") + t + "\"}";
        // The pieces form two scene objects: the generator with its table, and the BuildPoint that
        // its _buildPoint field refers to. Both files and scene must be on disk before the Harness
        // opens the directory.
        writeFile(dir / "scenes" / "Game11_DrawDrive.json",
                  sceneJson(R"({"name": "LevelGenerator", "components": [{"type": "LevelGeneratorGame11DrawDrive",
                    "fields": {"_buildPoint": {"ref": "BuildPoint"}, "_levelCar": [)" +
                            list + "]}}]}, {\"name\": \"BuildPoint\"}"));
        Harness h(dir.string());
        std::vector<DataError> errors;
        validateParkingContent(h.content(), errors);
        return errors;
    }
    std::filesystem::path dir;
};

// Both templates are sound, so the length of 2 instead of 25 is the only error.
TEST_F(ParkingContentTest, ATableOfTheWrongLengthIsNamed) {
    const std::vector<DataError> errors = check({"ok", "ok"});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].object, "LevelGenerator");
    EXPECT_EQ(errors[0].component, "LevelGeneratorGame11DrawDrive");
    EXPECT_EQ(errors[0].field, "_levelCar");
    EXPECT_NE(errors[0].message.find("expected 25 templates"), std::string::npos) << errors[0].message;
}

// The table has its full 25 entries, so the length rule stays quiet and the single error comes
// from entry 3. It names the template's file, not the scene that lists it.
TEST_F(ParkingContentTest, ATruckWithoutItsOwnSpotIsNamed) {
    std::vector<std::string> table(25, "ok");
    table[3] = "nospot";
    const std::vector<DataError> errors = check(table);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("nospot.json"), std::string::npos) << errors[0].file;
    EXPECT_EQ(errors[0].component, "ParkTruck");
    EXPECT_EQ(errors[0].field, "targetTruck");
    EXPECT_NE(errors[0].message.find("expected one spot for this truck, found 0"), std::string::npos);
}

}  // namespace
}  // namespace mh::test
