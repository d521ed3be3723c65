// Games as modules: a game folder is all it takes to add a game. The
// fixture game (tiny/) is one component, one scene and a bot, linked into
// minihaul-fixture by its folder alone; the content it needs is its scene,
// a line of the build list and one hub button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "games/assembly/part_bottom.h"
#include "games/parking/car_object.h"
#include "games/parking/park_truck.h"
#include "games/planet/planeta_player_controller.h"
#include "games/runner/car_controller.h"
#include "games/runner/touch_hold_accelerate.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/move_player_traffic.h"
#include "tests/runtime/command.h"
#include "tests/support/content_copy.h"
#include "tests/support/fixture.h"
#include "tests/support/game_state.h"

namespace mh {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

using test::readJson;
using test::writeJson;

// The shipped content with the fixture game added as a newcomer adds one:
// its scene, its line in the build list and a hub button that opens it.
fs::path contentWithTinyGame(int hitsToWin = 3) {
    const fs::path dir = test::contentCopy("content");

    json scene = readJson(fs::path(MINIHAUL_TINY_GAME) / "content" / "TinyGame.json");
    scene["objects"][1]["children"][0]["components"][2]["fields"]["hitsToWin"] = hitsToWin;
    writeJson(dir / "scenes" / "TinyGame.json", scene);

    json build = readJson(dir / "build.json");
    build["scenes"].push_back("TinyGame");
    writeJson(dir / "build.json", build);

    json hub = readJson(dir / "scenes" / "Hub.json");
    for (json& object : hub["objects"]) {
        if (object["name"] != "Canvas") continue;
        for (const json& child : object["children"]) {
            if (child["name"] != "ObstacleCourse") continue;
            std::string text = child.dump();
            for (std::string::size_type at; (at = text.find("ObstacleCourse")) != std::string::npos;)
                text.replace(at, 14, "TinyGame");
            object["children"].push_back(json::parse(text));
            break;
        }
    }
    writeJson(dir / "scenes" / "Hub.json", hub);
    return dir;
}

Result fixture(const std::string& args) {
    return runBinary(MINIHAUL_FIXTURE_BIN, args);
}

TEST(GameModules, AGameFolderIsRegisteredValidatedListedOpenedFromTheHubAndPlayedByItsBot) {
    const fs::path content = contentWithTinyGame();

    const Result list = fixture("bot --list");
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("\ntiny "), std::string::npos) << list.out;

    const Result games = fixture("games");
    EXPECT_NE(games.out.find("\ntiny "), std::string::npos) << games.out;

    const Result valid = fixture("validate --content '" + content.string() + "'");
    EXPECT_EQ(valid.status, 0) << valid.out;
    EXPECT_NE(valid.out.find("18 scenes checked, 0 errors"), std::string::npos) << valid.out;

    const fs::path script = test::writeFile(test::freshDir() / "open.txt", "0.2 button Canvas/TinyGame\n");
    const Result opened = fixture("run --scene Hub --content '" + content.string() + "' --script '" + script.string() +
                                  "' --seconds 1 --dump -");
    ASSERT_EQ(opened.status, 0) << opened.out;
    EXPECT_EQ(dumpOf(opened)["scene"], "TinyGame");

    const Result played = fixture("bot tiny --all --content '" + content.string() + "'");
    EXPECT_EQ(played.status, 0) << played.out;
    EXPECT_NE(played.out.find("tiny: 1 of 1 levels won"), std::string::npos) << played.out;
}

TEST(GameModules, AGamesOwnContentCheckRunsInValidate) {
    const Result r = fixture("validate --content '" + contentWithTinyGame(0).string() + "'");
    EXPECT_EQ(r.status, 1) << r.out;
    for (const char* part : {"TinyGame.json", "Canvas/Target", "TinyTarget", "hitsToWin", "at least 1 hit"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << " in\n" << r.out;
}

TEST(GameModules, TheShippedCommandListsEveryBotAndNoFixtureGame) {
    const Result r = run("bot --list");
    EXPECT_EQ(r.status, 0);
    for (const char* bot : {"assembly1", "assembly2", "runner", "roadtiles", "clearbox", "clearbox-solve", "shooter",
                            "planet", "traffic", "parking", "arena", "course"})
        EXPECT_NE(r.out.find(std::string(bot) + " "), std::string::npos) << bot << " in\n" << r.out;
    EXPECT_EQ(r.out.find("tiny"), std::string::npos) << r.out;
}

void noop() {}

// The reset is built from the games' declarations: each game's events are
// cleared, those once forgotten by a hand-kept list included.
TEST(GameModules, TheTestResetClearsEveryGamesEvents) {
    const std::vector<Event*> events = {
        &PartBottom::OnPartSum,           &TouchHoldAccelerate::OnGameOver, &TouchHoldAccelerate::OnGameRestart,
        &TouchHoldAccelerate::OnCoin,     &TouchHoldAccelerate::OnRespawn,  &CarController::OnSpeed,
        &Planeta_PlayerController::OnCoin, &MovePlayerTraffic::OnGameOver,  &GameManagerGame5Traffic::OnStartGame,
        &ParkTruck::OnGameOver,           &CarObject::OnTruckFinish,        &CarObject::OnGameRestart,
        &CarObject::OnCoin,
    };
    for (Event* e : events) e->subscribe(noop);
    test::resetGameState();
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i]->subscriberCount(), 0u) << "event " << i;
}

}  // namespace
}  // namespace mh
