// `minihaul levels --check` on content copies with one fault planted each:
// the check must name the level and the rule the fault breaks, and must not
// name them on the shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/runtime/command.h"
#include "tests/support/content_copy.h"

namespace mh {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using test::readJson;
using test::writeJson;

// A copy of the shipped content with `plant` applied to it.
fs::path contentWith(const std::string& name, const std::function<void(const fs::path&)>& plant) {
    const fs::path dir = test::contentCopy(name);
    plant(dir);
    return dir;
}

Result levels(const std::string& game, const fs::path& content = {}) {
    return run("levels " + game + " --check --seeds 1" +
               (content.empty() ? "" : " --content '" + content.string() + "'"));
}

const fs::path kTrafficLevels = fs::path("templates") / "traffic" / "levels";

// Everything that can stop the car goes: the spinners, the convoys, the
// ships and barriers; the road, the coins and the finish stay.
void clearTrafficLevel(const fs::path& content, const std::string& level) {
    const fs::path file = content / kTrafficLevels / (level + ".json");
    json t = readJson(file);
    json kept = json::array();
    for (const json& child : t["root"]["children"]) {
        const std::string dumped = child.dump();
        const bool hazard =
            dumped.find("\"BoxCollider\"") != std::string::npos && child["name"] != "Finish" && child["name"] != "Car";
        if (!hazard) kept.push_back(child);
    }
    t["root"]["children"] = kept;
    writeJson(file, t);
}

// The level table's element `level` plays the template of `from` instead.
void repeatTrafficLevel(const fs::path& content, int level, const std::string& from) {
    const fs::path file = content / "scenes" / "Game_5_TrafficRun.json";
    json scene = readJson(file);
    for (json& o : scene["objects"]) {
        if (!o.contains("components")) continue;
        for (json& c : o["components"])
            if (c["type"] == "LevelGeneratorGame5Traffic")
                c["fields"]["_levelCar"][level]["template"] = "traffic/levels/" + from;
    }
    writeJson(file, scene);
}

// Road to all four sides: two boxes as wide as the route's road, named
// `name` ("Road" on the route, "DecoyRoad" off it).
json crossingRoad(const std::string& name) {
    json pieces = json::parse(R"([
        {"position": [0, 0.5, 0],
         "components": [{"type": "Shape", "fields": {"kind": "box", "size": [10, 0.2, 30], "color": [0.36, 0.37, 0.4, 1]}}]},
        {"position": [0, 0.5, 0],
         "components": [{"type": "Shape", "fields": {"kind": "box", "size": [30, 0.2, 10], "color": [0.36, 0.37, 0.4, 1]}}]}])");
    for (json& p : pieces) p["name"] = name;
    return pieces;
}

// Every cell of the level becomes a crossing, the route's tiles still the
// route's, each plain ground cell a tile off the route: the grid then holds
// many roads from depot to flag besides the route.
void crossEveryCell(const fs::path& content, const std::string& level) {
    const fs::path file = content / "templates" / "roadtiles" / (level + ".json");
    json t = readJson(file);
    for (json& part : t["root"]["children"]) {
        if (part["name"] != "Tiles") continue;
        for (json& cell : part["children"]) {
            if (cell["name"].get<std::string>().rfind("Ground_", 0) == 0) {
                cell = {{"name", "Crossing_" + cell["name"].get<std::string>()},
                        {"position", cell["position"]},
                        {"components", json::parse(R"([{"type": "RoadRotationNo"},
                            {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [29, 1.5, 29]}}])")}};
                cell["children"] = crossingRoad("DecoyRoad");
            } else {
                cell["children"] = crossingRoad(cell.value("tag", "") == "Track" ? "Road" : "DecoyRoad");
            }
        }
    }
    writeJson(file, t);
}

TEST(LevelsCommand, NamesTheLevelAndTheRuleOfAPlantedFault) {
    struct Case {
        const char* name;
        const char* game;
        std::function<void(const fs::path&)> plant;
        const char* failure;  // the line --check must print
    };
    const Case cases[] = {
        {"traffic-plays-itself", "traffic", [](const fs::path& c) { clearTrafficLevel(c, "level05"); },
         "FAIL traffic level 5 [idle never wins]"},
        {"traffic-much-easier", "traffic", [](const fs::path& c) { repeatTrafficLevel(c, 20, "level01"); },
         "FAIL traffic level 20 [rising cost]"},
        {"roadtiles-second-road", "roadtiles", [](const fs::path& c) { crossEveryCell(c, "level03"); },
         "FAIL roadtiles level 3 [no dead end]: idle run: a second road joins depot and flag"},
    };
    std::map<std::string, Result> shipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!shipped.count(c.game)) shipped[c.game] = levels(c.game);
        ASSERT_NE(shipped[c.game].out.find(std::string("### ") + c.game), std::string::npos) << shipped[c.game].out;
        EXPECT_EQ(shipped[c.game].out.find(c.failure), std::string::npos) << shipped[c.game].out;
        const Result planted = levels(c.game, contentWith(c.name, c.plant));
        EXPECT_EQ(planted.status, 1) << planted.out;
        EXPECT_NE(planted.out.find(c.failure), std::string::npos) << planted.out;
    }
}

TEST(LevelsCommand, RefusesWhatItCannotPlay) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"levels nosuchgame", "no game with levels named nosuchgame"},
        {"levels --seeds many", "--seeds wants a count"},
        {"levels --fast", "unknown option --fast"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.args << "\n" << r.out;
    }
}

}  // namespace
}  // namespace mh
