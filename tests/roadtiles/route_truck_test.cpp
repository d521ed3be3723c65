// The route truck: the marker chain and its order, the drive and its end,
// the engine sound's sources; and the route check that drives every level.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "games/roadtiles/car_audio_game4.h"
#include "games/roadtiles/roadtiles.h"
#include "games/roadtiles/route_check.h"
#include "tests/roadtiles/roadtiles_fixture.h"

namespace mh::test {
namespace {

// Drives the truck over levels reduced to a truck and its markers, then runs the route check on
// small content of its own. RouteTruckTest loads a level, lets the truck go by setting the static
// moveTruckPlayer flag, and watches position, panel and audio sources frame by frame.
// RouteCheckTest instead writes a whole content folder and opens a new harness on it, since
// driveRoute and validateRoadTilesContent work from a build list and a full level table. The
// distances in the scenes follow from a speed of 20 and a turn rate of 100 degrees a second.
class RouteTruckTest : public RoadTilesTest {
protected:
    // A level with no tiles: the truck is let go by hand, as the route would.
    bool loadDrive(const std::string& children) {
        // The template has to be written before load, whose scene names it. The flag is set after
        // load, so the first frame has already run with the truck held.
        writeLevel("level", children);
        if (!load("level")) return false;
        ControllerGame4::moveTruckPlayer = true;
        return true;
    }
    SceneObject& truck() { return *h->find("BuildPoint/level/Truck"); }
    MoveTruckPetnashki& mover() { return *truck().getComponent<MoveTruckPetnashki>(); }
    bool panelShown() { return h->find("Panel")->activeSelf(); }
    void driveFor(double seconds) {
        // Stops at the panel or when the time is up, whichever comes first, so the caller still
        // has to check panelShown().
        for (double t = 0; t < seconds && !panelShown(); t += h->frameTime()) h->step(1);
    }
};

TEST_F(RouteTruckTest, ASingleMarkerEndsTheDriveAtOnce) {
    ASSERT_TRUE(loadDrive(truckJson({0, 0, 0}) + "," + markerJson("Only", {0, 0, 1.5f})));
    h->step(2);  // two frames hold at least one physics step
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(ControllerGame4::moveTruckPlayer);
    EXPECT_EQ(MoveTruckPetnashki::SpeedTankTrack, 0.0f);
    const float z = truck().transform().position().z;
    h->step(30);
    EXPECT_EQ(truck().transform().position().z, z) << "arrived: nothing moves the truck again";
}

TEST_F(RouteTruckTest, MarkersAreDrivenInTheTextOrderOfTheirNames) {
    ASSERT_TRUE(loadDrive(truckJson({0, 0, 0}) + "," + markerJson("WP2", {0, 0, 60}) + "," +
                          markerJson("WP10", {0, 0, 40}) + "," + markerJson("WP1", {0, 0, 20})));
    std::vector<std::string> names;
    for (const auto& w : mover().waypoints()) names.push_back(w->name());
    // Compared as text, WP10 comes before WP2 because '1' sorts before '2'. The level lists them
    // as WP2, WP10, WP1, so neither level order nor number order would pass.
    EXPECT_EQ(names, (std::vector<std::string>{"WP1", "WP10", "WP2"}));
    driveFor(10);
    ASSERT_TRUE(panelShown());
    EXPECT_GT(truck().transform().position().z, 57.0f) << "WP2, the last in text order, ends the drive";
}

TEST_F(RouteTruckTest, TheTruckDrivesAt20AndTurnsAtMost100DegreesASecond) {
    // The marker lies 90 degrees to the left and far off, so after half a second and 50 degrees
    // the truck is still turning at its full rate.
    ASSERT_TRUE(loadDrive(truckJson({0, 0, 0}) + "," + markerJson("WP1", {-200, 0, 0})));
    h->runFor(0.5);
    EXPECT_EQ(MoveTruckPetnashki::SpeedTankTrack, 20.0f);
    // Yaw is read as 0 to 360, so 50 degrees to the left reads 310. The tolerance is just over one
    // physics step of turning: 0.02 s at 100 degrees a second is 2 degrees.
    const float turned = 360 - truck().transform().eulerAngles().y;  // turning left, towards -x
    EXPECT_NEAR(turned, 50.0f, 2.1f) << "0.5 s at 100 degrees a second";
    // The radius is 20 / 1.745 rad/s, about 11.46, and the chord over 50 degrees is 2 * 11.46 *
    // sin 25, about 9.7.
    EXPECT_NEAR(distance(truck().transform().position(), Vec3{}), 9.7f, 0.5f) << "the chord of a 10-unit arc";
}

TEST_F(RouteTruckTest, AMarkerInsideTheTurningCircleIsCircledForEver) {
    // 5 units to the right: inside the circle of about 11.5 units the truck turns on.
    ASSERT_TRUE(loadDrive(truckJson({0, 0, 0}) + "," + markerJson("WP1", {5, 0, 0})));
    float nearest = 1e9f;
    // Half a minute of frames, many times the 3.6 s a full circle takes at 100 degrees a second.
    // The circle's centre is about 11.5 to the right, so the truck passes no closer than about 5
    // to the marker.
    for (int i = 0; i < 30 * 60; ++i) {
        h->step(1);
        nearest = std::min(nearest, distance(truck().transform().position(), Vec3{5, 0, 0}));
    }
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(ControllerGame4::moveTruckPlayer);
    EXPECT_GT(nearest, 2.0f);
}

std::vector<std::string> sourceClips(SceneObject& o) {
    std::vector<std::string> out;
    // A source without a clip is listed as an empty name, not skipped, so a stray source still
    // breaks the comparison, which checks the order too.
    for (AudioSource* s : o.getComponents<AudioSource>()) out.push_back(s->clip ? s->clip->name() : "");
    return out;
}

TEST_F(RouteTruckTest, TheEngineStylePicksTheSources) {
    struct Case {
        const char* style;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {"Simple", {"engine_high_accel"}},
        {"FourChannel", {"engine_high_accel", "engine_low_accel", "engine_low_decel", "engine_high_decel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // The marker is 300 units off, 15 s of driving, so the truck is still under way when the
        // volume is read.
        ASSERT_TRUE(loadDrive(truckJson({0, 0, 0}, carAudioJson(c.style, 500)) + "," + markerJson("WP1", {0, 0, 300})));
        h->step(1);
        EXPECT_EQ(sourceClips(truck()), c.clips);
        for (AudioSource* s : truck().getComponents<AudioSource>()) {
            EXPECT_TRUE(s->loop);
            EXPECT_TRUE(s->isPlaying());
            EXPECT_EQ(s->minDistance, 5.0f);
            EXPECT_EQ(s->maxDistance, 500.0f);
            EXPECT_EQ(s->dopplerLevel, 0.0f);
        }
        h->runFor(1.5);
        // The first source plays engine_high_accel in both styles, as the clip lists above
        // require, so one check serves both.
        AudioSource* high = truck().getComponents<AudioSource>().front();
        EXPECT_GT(high->volume, 0.3f) << "heard while the truck drives";
    }
}

TEST_F(RouteTruckTest, SourcesGoBeyondTheRolloffDistanceAndComeBackWithinIt) {
    // The camera is 50 above the build point; the truck 10 below it puts it at 60.
    ASSERT_TRUE(loadDrive(truckJson({0, -10, 0}, carAudioJson("FourChannel", 60))));
    // loadDrive has just let the truck go; it is held again so that only the camera changes the
    // distance.
    ControllerGame4::moveTruckPlayer = false;
    Transform& camera = h->find("Main Camera")->transform();
    struct Step {
        float height;  // of the camera above the truck
        std::size_t sources;
    };
    // At exactly 60 the result depends on what came before: sources start only below the rolloff
    // distance and go only above it. Hence 60 gives none at first, four after 59, and none again
    // after 60.5.
    const Step steps[] = {{60, 0}, {59, 4}, {60, 4}, {60.5f, 0}, {60, 0}, {30, 4}};
    for (const Step& s : steps) {
        camera.setPosition({0, s.height - 10, 0});
        h->step(2);
        // The components themselves are counted, so sources beyond the distance must be removed,
        // not merely silenced.
        EXPECT_EQ(truck().getComponents<AudioSource>().size(), s.sources) << "camera at " << s.height;
    }
}

// The route check on small content of its own: the level scene by its name
// in a build list of one.
class RouteCheckTest : public RoadTilesTest {
protected:
    void writeContent(const std::string& route, std::size_t tableLength = 17) {
        writeFile(dir / "build.json", R"({"scenes": ["Game4_petnashki"]})");
        writeLevel("level", route);
        // The default 17 entries are element 0 and levels 1 to 16, all the same template, so a
        // fault in it shows up once per level.
        std::vector<std::string> table(tableLength, "level");
        writeFile(dir / "scenes" / "Game4_petnashki.json", sceneJson(sceneObjects(table)));
        h.reset();  // one engine at a time
        // Built only after the files are written, so that it opens the new content.
        h = std::make_unique<Harness>(dir.string());
        ASSERT_TRUE(h->ok()) << h->error();
    }
    static std::string road(float z, float length) {
        // z is the middle of the road: road(25, 60) runs from -5 to 55 and, 8 wide, from -4 to 4
        // across.
        return R"({"name": "Road", "position": [0, 0, )" + num(z) +
               R"(], "components": [{"type": "Shape", "fields": {"size": [8, 0.2, )" + num(length) + "]}}]}";
    }
};

TEST_F(RouteCheckTest, AStraightRoadIsDrivenToItsLastMarker) {
    writeContent(road(25, 60) + "," + truckJson({0, 0, 0}) + "," + markerJson("WP1", {0, 0, 20}) + "," +
                 markerJson("WP2", {0, 0, 50}));
    const RouteDrive d = driveRoute(*h, 1);
    EXPECT_TRUE(d.arrived) << d.problem;
    // The last marker, at 50, counts as reached about 2 units early, so 48 units at 20 a second
    // make 2.4 s.
    EXPECT_NEAR(d.seconds, 48 / 20.0, 0.1);
}

TEST_F(RouteCheckTest, ATruckThatLeavesTheRoadFailsTheLevel) {
    // The marker is 30 units to the side while the road ends at 4, so steering for it takes the
    // truck off the road long before it arrives.
    writeContent(road(25, 60) + "," + truckJson({0, 0, 0}) + "," + markerJson("WP1", {30, 0, 30}));
    const RouteDrive d = driveRoute(*h, 1);
    EXPECT_FALSE(d.arrived);
    EXPECT_NE(d.problem.find("left the road"), std::string::npos) << d.problem;
}

TEST_F(RouteCheckTest, AMarkerCircledForEverFailsInTime) {
    // The plate is 100 units square and the turning circle about 23 across, so the truck cannot
    // leave the road and only the time limit can end the drive.
    writeContent(R"({"name": "Road", "components": [{"type": "Shape", "fields": {"size": [100, 0.2, 100]}}]},)" +
                 truckJson({0, 0, 0}) + "," + markerJson("WP1", {5, 0, 0}));
    const RouteDrive d = driveRoute(*h, 1);
    EXPECT_FALSE(d.arrived);
    EXPECT_NE(d.problem.find("did not reach its last marker"), std::string::npos) << d.problem;
    EXPECT_FALSE(ControllerGame4::moveTruckPlayer);
}

TEST_F(RouteCheckTest, ATableWithoutAllSeventeenTemplatesIsNamedInTheError) {
    writeContent(road(25, 60) + "," + truckJson({0, 0, 0}) + "," + markerJson("WP1", {0, 0, 20}), 16);
    std::vector<DataError> errors;
    validateRoadTilesContent(h->content(), errors);
    // Exactly one error: this level has no tiles either, which a full table reports for each
    // level, so a short table must end the check before the levels are looked at.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("Game4_petnashki.json"), std::string::npos);
    EXPECT_EQ(errors[0].object, "LevelController");
    EXPECT_EQ(errors[0].component, "ControllerGame4");
    EXPECT_EQ(errors[0].field, "_levelGame");
    EXPECT_NE(errors[0].message.find("expected 17 templates"), std::string::npos) << errors[0].message;
}

TEST_F(RouteCheckTest, ALevelWhoseTruckCannotArriveIsReportedByTheContentCheck) {
    writeContent(road(25, 60) + "," + truckJson({0, 0, 0}) + "," + markerJson("WP1", {30, 0, 30}));
    std::vector<DataError> errors;
    validateRoadTilesContent(h->content(), errors);
    int drives = 0, emptyRoutes = 0;
    for (const DataError& e : errors) {
        drives += e.message.find("the truck left the road") != std::string::npos;
        emptyRoutes += e.message.find("no route tiles") != std::string::npos;
    }
    EXPECT_EQ(drives, 16) << "one per level";
    EXPECT_EQ(emptyRoutes, 16) << "this level has no tiles at all";
    // 16 drives and 16 empty routes account for all 32, so nothing else is reported.
    EXPECT_EQ(errors.size(), 32u);
    EXPECT_NE(errors[0].text().find("level 1:"), std::string::npos) << errors[0].text();
}

// A tile of the one-road fixtures: 10 units square at (column, row), its road
// drawn as arms from the middle to the edges it reaches.
std::string gridTile(int column, int row, const std::string& edges, bool route) {
    const std::string piece = route ? "Road" : "DecoyRoad";
    auto box = [&](float x, float z, float sx, float sz) {
        return R"({"name": ")" + piece + R"(", "position": [)" + num(x) + ", 0.5, " + num(z) +
               R"(], "components": [{"type": "Shape", "fields": {"size": [)" + num(sx) + ", 0.2, " + num(sz) + "]}}]}";
    };
    std::string arms = box(0, 0, 3, 3);
    for (char e : edges) {
        // E and W are +x and -x, N and S are +z and -z. An arm is centred 2.5 out and 5 long, so
        // it runs from the tile's middle to its edge at 5.
        const float dx = e == 'E' ? 1.0f : e == 'W' ? -1.0f : 0.0f, dz = e == 'N' ? 1.0f : e == 'S' ? -1.0f : 0.0f;
        arms += "," + box(dx * 2.5f, dz * 2.5f, dx != 0 ? 5.0f : 3.0f, dz != 0 ? 5.0f : 3.0f);
    }
    // Straights are recognised by the exact text NS or EW; any other spelling or pair makes a
    // route tile a RoadRotation. Decoys are RoadRotationNo and stay untagged, whatever their
    // edges.
    return R"({"name": "C)" + std::to_string(column) + "_" + std::to_string(row) + R"(", "tag": ")" +
           (route ? "Track" : "Untagged") + R"(", "position": [)" + num(10.0f * column) + ", 0, " +
           num(10.0f * row) + R"(], "components": [{"type": ")" +
           (!route ? "RoadRotationNo" : edges == "NS" || edges == "EW" ? "RoadRotationLine" : "RoadRotation") +
           R"("}, {"type": "BoxCollider", "fields": {"size": [9, 1, 9]}}], "children": [)" + arms + "]}";
}

TEST_F(RouteCheckTest, ALevelWithASecondJoinableRoadIsRefusedByTheContentCheck) {
    // The route winds from the depot below C1_0 through C0_0 and C0_1 to the
    // flag above C1_1. C1_0 turned east, the crossing C2_0 and C2_1 would
    // join the depot to C1_1 as well, if C2_1 is a bend; a straight there
    // leads off the grid.
    struct Case {
        const char* name;
        std::string lastDecoy;
        std::string secondRoad;  // the tiles named, empty for none
    };
    const Case cases[] = {
        {"a decoy bend closes a second road", "SW", " C1_0 C2_0 C2_1 C1_1"},
        {"a decoy straight leads nowhere", "NS", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The markers follow the tile centres along the route, with the first just below C1_0's
        // south edge and the last just above C1_1's north edge.
        writeContent(gridTile(1, 0, "SW", true) + "," + gridTile(0, 0, "EN", true) + "," + gridTile(0, 1, "SE", true) +
                     "," + gridTile(1, 1, "WN", true) + "," + gridTile(2, 0, "NESW", false) + "," +
                     gridTile(2, 1, c.lastDecoy, false) + "," + truckJson({10, 0, -12}) + "," +
                     markerJson("WP1", {10, 1, -7}) + "," + markerJson("WP2", {10, 1, 0}) + "," +
                     markerJson("WP3", {0, 1, 0}) + "," + markerJson("WP4", {0, 1, 10}) + "," +
                     markerJson("WP5", {10, 1, 10}) + "," + markerJson("WP6", {10, 1, 17}));
        std::vector<DataError> errors;
        validateRoadTilesContent(h->content(), errors);
        // Only the messages about a second road are gathered; whatever else the check says of
        // these levels does not decide the case.
        std::vector<std::string> roads;
        for (const DataError& e : errors)
            if (e.message.find("a second road") != std::string::npos) roads.push_back(e.message);
        if (c.secondRoad.empty()) {
            // The message is built only when the expectation fails, so front() is never called on
            // an empty list.
            EXPECT_TRUE(roads.empty()) << roads.front();
            continue;
        }
        ASSERT_EQ(roads.size(), 16u) << "one per level";
        EXPECT_NE(roads[0].find("level 1: a second road joins depot and flag, through tiles" + c.secondRoad),
                  std::string::npos)
            << roads[0];
    }
}

}  // namespace
}  // namespace mh::test
