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

// Runs the parking content check over small data folders written to disk and reads back the
// errors. SetUp writes the build file and four level templates; each test hands a table of
// template names to check(), which writes a scene around them, opens a Harness on the folder and
// returns what validateParkingContent found. The templates and the scene are on disk before the
// Harness is built.
const char* kTruck = R"({"name": "TruckA", "tag": "Truck", "position": [0, 1, -4], "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "CarObject"}]})";
// The reference by name makes this TruckA's spot; a level without this object has a truck with no
// spot.
const char* kSpot =
    R"({"name": "Spot", "components": [{"type": "ParkTruck", "fields": {"targetTruck": {"ref": "TruckA"}}}]})";
// Centred at y = -0.5 and 1 high, so its top lies at y = 0. It reaches 14 units either way along
// z, enough for both trucks of a column.
const char* kGround = R"({"name": "Ground", "layer": "DrawSurface", "position": [0, -0.5, 0],
    "components": [{"type": "BoxCollider", "fields": {"size": [16, 1, 28]}}, {"type": "Ground"}]})";
// A second truck 3 units ahead of the first, and the same 8 units ahead: a
// press on the back truck sets it on the ground under the finger.
std::string columnOfTwo(float gap) {
    // The gap is added to TruckA's z of -4: 4.5 puts TruckB at z = 0.5, 9 puts it at z = 5. Each
    // truck has its own spot, so the spot rule stays quiet and the distance is what is tested.
    return std::string(kTruck) + "," + kSpot + R"(, {"name": "TruckB", "tag": "Truck", "position": [0, 1, )" +
           std::to_string(-4 + gap) + R"(], "components": [
    {"type": "BoxCollider", "fields": {"size": [1.8, 1.6, 3.8], "isTrigger": true}}, {"type": "CarObject"}]},
    {"name": "SpotB", "components": [{"type": "ParkTruck", "fields": {"targetTruck": {"ref": "TruckB"}}}]},)" +
           kGround;
}

class ParkingContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameTypes();
        dir = freshDir();
        writeFile(dir / "build.json", R"({"scenes": ["Game11_DrawDrive"], "layers": {"DrawSurface": 8}})");
        level("ok", std::string(kTruck) + "," + kSpot + "," + kGround);
        level("nospot", std::string(kTruck) + "," + kGround);
        level("close", columnOfTwo(4.5f));
        level("apart", columnOfTwo(9));
    }
    void level(const std::string& name, const std::string& children) {
        writeFile(dir / "templates" / "p" / (name + ".json"),
                  R"({"format": 1, "root": {"name": ")" + name + R"(", "children": [)" + children + "]}}");
    }
    // moreObjects goes straight after the camera in the object list, so a non-empty one must start
    // with a comma.
    std::vector<DataError> check(const std::vector<std::string>& table, const std::string& moreObjects = "") {
        std::string list;
        // Each name becomes the path that level() wrote under templates. The first entry finds the
        // list empty and gets no comma before it.
        for (const std::string& t : table)
            list += (list.empty() ? "" : ",") + std::string(R"({"template": "p/)") + t + "\"}";
        writeFile(dir / "scenes" / "Game11_DrawDrive.json",
                  sceneJson(R"({"name": "LevelGenerator", "components": [{"type": "LevelGeneratorGame11DrawDrive",
                    "fields": {"_buildPoint": {"ref": "BuildPoint"}, "_levelCar": [)" +
                            list + R"(]}}]}, {"name": "BuildPoint"},
                    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 32, -17], "rotation": [62, 0, 0],
                     "components": [{"type": "Camera"}]})" + moreObjects));
        Harness h(dir.string());
        std::vector<DataError> errors;
        validateParkingContent(h.content(), errors);
        return errors;
    }
    std::filesystem::path dir;
};

TEST_F(ParkingContentTest, ATableOfTheWrongLengthIsNamed) {
    const std::vector<DataError> errors = check({"ok", "ok"});
    // Exactly one error: using "ok" twice is not reported on its own, and neither is a scene
    // without a level manager.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].object, "LevelGenerator");
    EXPECT_EQ(errors[0].component, "LevelGeneratorGame11DrawDrive");
    EXPECT_EQ(errors[0].field, "_levelCar");
    EXPECT_NE(errors[0].message.find("expected 25 templates"), std::string::npos) << errors[0].message;
}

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

TEST_F(ParkingContentTest, ALossWithoutItsTextOrLabelIsNamed) {
    // crashReason is given and missedReason left out. The Restart object exists, but has no label
    // under it.
    const std::string manager = R"(, {"name": "LevelController", "components": [
        {"type": "GameManagerGame11DrawDrive", "fields": {"_levelRestart": {"ref": "Restart"},
          "crashReason": "A truck crashed"}}]}, {"name": "Restart"})";
    const std::vector<DataError> errors = check(std::vector<std::string>(25, "ok"), manager);
    std::vector<std::string> fields;
    for (const DataError& e : errors) {
        EXPECT_EQ(e.object, "LevelController");
        EXPECT_EQ(e.component, "GameManagerGame11DrawDrive");
        fields.push_back(e.field);
    }
    // The comparison fixes the order too: the missing text comes before the panel.
    EXPECT_EQ(fields, (std::vector<std::string>{"missedReason", "_levelRestart"}));
}

TEST_F(ParkingContentTest, TrucksThatAPressCanSetOnEachOtherAreNamed) {
    std::vector<std::string> table(25, "ok");
    table[8] = "close";
    table[9] = "apart";
    const std::vector<DataError> errors = check(table);
    // An empty result would skip the loop below and pass. The loop ties every error to "close", so
    // "apart" must have raised none.
    ASSERT_FALSE(errors.empty());
    for (const DataError& e : errors) {
        EXPECT_NE(e.file.find("close.json"), std::string::npos) << e.text();
        EXPECT_EQ(e.component, "CarObject");
        EXPECT_NE(e.message.find("a press on this truck can set it on"), std::string::npos) << e.message;
    }
    // Either truck may be the error's object and the other the one in its message, so the two are
    // joined before the search.
    const std::string both = errors[0].object + " " + errors[0].message;
    EXPECT_NE(both.find("TruckA"), std::string::npos) << both;
    EXPECT_NE(both.find("TruckB"), std::string::npos) << both;
}

}  // namespace
}  // namespace mh::test
