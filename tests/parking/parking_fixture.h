#pragma once
// Small parking lots written per test: a camera straight above, the sound
// service, the level manager with its panels, trucks, spots, barriers and
// coins where each test puts them, and the drawing surface last (it finds
// the trucks when it wakes). The pointer is driven through the camera, so
// a test says where on the ground it presses, not which pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "games/parking/car_object.h"
#include "games/parking/game_manager_game11.h"
#include "games/parking/ground.h"
#include "games/parking/park_truck.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {

// std::to_string writes plain decimals with six places, so 0.6f becomes 0.600000, which JSON reads
// as a number.
inline std::string num(float v) {
    return std::to_string(v);
}
inline std::string vecText(float x, float y, float z) {
    return "[" + num(x) + ", " + num(y) + ", " + num(z) + "]";
}

// Only the ground position is given; truckJson puts the truck at height 1.
struct LotTruck {
    std::string name;
    float x = 0, z = 0;
};
struct LotSpot {
    std::string truck;  // whose spot
    float x = 0, z = 0;
};
// Centre and size on the ground: w runs along x, d along z. barrierJson gives the box a height of
// 1.2 centred at 0.6, so it stands from 0 up to 1.2.
struct LotBox {
    float x = 0, z = 0, w = 1, d = 1;
};

struct Lot {
    // Assigning to this list replaces the default truck. Tests that keep it draw from (0, -4).
    std::vector<LotTruck> trucks{{"TruckA", 0, -4}};
    std::vector<LotSpot> spots;
    std::vector<LotBox> barriers;
    // The y of each Vec2 is the coin's z on the ground.
    std::vector<Vec2> coins;
    bool sync = false;
    bool ground = true;       // false: a scene without a drawing surface
    std::string extraFields;  // more CarObject fields, ", \"name\": value" each
};

// The extra text is pasted straight after the lineWidth value, so it must be empty or begin with a
// comma.
inline std::string truckJson(const LotTruck& t, const std::string& extra) {
    return R"({"name": ")" + t.name + R"(", "tag": "Truck", "position": )" + vecText(t.x, 1, t.z) +
           R"(, "components": [{"type": "RigidBody", "fields": {"isKinematic": true, "useGravity": false}},
             {"type": "BoxCollider", "fields": {"size": [1, 1, 1.6], "isTrigger": true}},
             {"type": "CarObject", "fields": {"lineWidth": 0.2)" +
           extra + "}}]}";
}

// The index makes the name, Spot0 for the first, and the references to Frame and Confetti are
// paths built on it. The trigger reaches from 0 to 2 in height, so a truck at height 1 can enter
// it. Frame starts inactive, so seeing it active later means something switched it on.
inline std::string spotJson(const LotSpot& s, int i) {
    const std::string name = "Spot" + std::to_string(i);
    return R"({"name": ")" + name + R"(", "layer": "Ignore Raycast", "position": )" + vecText(s.x, 0, s.z) +
           R"(, "components": [{"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [0.6, 2, 0.6], "isTrigger": true}},
             {"type": "ParkTruck", "fields": {"targetTruck": {"ref": ")" +
           s.truck + R"("}, "frameFull": {"ref": ")" + name + R"(/Frame"}, "confettiExplosion": [{"ref": ")" + name +
           R"(/Confetti"}]}}],
           "children": [{"name": "Frame", "active": false}, {"name": "Confetti"}]})";
}

inline std::string barrierJson(const LotBox& b, int i) {
    return R"({"name": "Barrier)" + std::to_string(i) + R"(", "tag": "Barrier", "position": )" + vecText(b.x, 0.6f, b.z) +
           R"(, "components": [{"type": "BoxCollider", "fields": {"size": )" + vecText(b.w, 1.2f, b.d) + "}}]}";
}

inline std::string coinJson(Vec2 c, int i) {
    return R"({"name": "Coin)" + std::to_string(i) + R"(", "tag": "Coin", "layer": "Ignore Raycast", "position": )" +
           vecText(c.x, 1, c.y) +
           R"(, "components": [{"type": "SphereCollider", "fields": {"radius": 0.3, "isTrigger": true}}]})";
}

inline std::string lotObjects(const Lot& lot) {
    std::string s = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 20, 0], "rotation": [90, 0, 0],
          "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 6}}]},
        {"name": "SoundManager", "components": [{"type": "AudioSource"},
          {"type": "SoundManager", "fields": {"fxSource": {"ref": "SoundManager"}, "coinFx": {"clip": "coin"},
            "gameWinFx": {"clip": "game_win"}, "gameOverFx": {"clip": "game_over"}}}]},
        {"name": "LevelController", "components": [{"type": "GameManagerGame11DrawDrive", "fields": {
          "_levelComplete": {"ref": "Canvas/Complete"}, "_levelRestart": {"ref": "Canvas/Restart"},
          "levelText": {"ref": "Canvas/LevelText"}, "coinText": {"ref": "Canvas/CoinText"},
          "crashReason": "Crashed", "missedReason": "Not in its spot"}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "LevelText", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
          {"name": "CoinText", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]},
          {"name": "Complete"}, {"name": "Restart", "children": [
            {"name": "Reason", "components": [{"type": "UiRect"}, {"type": "TextLabel"}]}]}]})";
    for (const LotTruck& t : lot.trucks) s += ",\n" + truckJson(t, lot.extraFields);
    for (std::size_t i = 0; i < lot.spots.size(); ++i) s += ",\n" + spotJson(lot.spots[i], static_cast<int>(i));
    for (std::size_t i = 0; i < lot.barriers.size(); ++i)
        s += ",\n" + barrierJson(lot.barriers[i], static_cast<int>(i));
    for (std::size_t i = 0; i < lot.coins.size(); ++i) s += ",\n" + coinJson(lot.coins[i], static_cast<int>(i));
    if (lot.ground)
        s += R"(,
        {"name": "Ground", "layer": "DrawSurface", "position": [0, -0.5, 0], "components": [
          {"type": "BoxCollider", "fields": {"size": [6, 1, 11]}},
          {"type": "Ground", "fields": {"syncMode": )" +
             std::string(lot.sync ? "true" : "false") + "}}]}";
    return s;
}

// Counts of the process-wide events, from subscribers of their own.
struct EventCounts {
    static inline int finish = 0, restart = 0, coin = 0, parked = 0;
    static void onFinish() { ++finish; }
    static void onRestart() { ++restart; }
    static void onCoin() { ++coin; }
    static void onParked() { ++parked; }
    static void zero() { finish = restart = coin = parked = 0; }
};

class ParkingTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        CarObject::OnTruckFinish.subscribe(&EventCounts::onFinish);
        CarObject::OnGameRestart.subscribe(&EventCounts::onRestart);
        CarObject::OnCoin.subscribe(&EventCounts::onCoin);
        ParkTruck::OnGameOver.subscribe(&EventCounts::onParked);
        EventCounts::zero();
    }
    // A new game for the next case of a table: no scene, no input, counts at zero.
    void fresh() {
        newHarness();
        EventCounts::zero();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        CarObject::OnTruckFinish.unsubscribe(&EventCounts::onFinish);
        CarObject::OnGameRestart.unsubscribe(&EventCounts::onRestart);
        CarObject::OnCoin.unsubscribe(&EventCounts::onCoin);
        ParkTruck::OnGameOver.unsubscribe(&EventCounts::onParked);
    }

    // Loads the lot (and `more` objects after it) and runs its first frame.
    bool load(const Lot& lot, const std::string& more = {}) {
        std::string objects = lotObjects(lot);
        if (!more.empty()) objects += ",\n" + more;
        return GameSceneTest::load(objects);
    }

    // The camera is orthographic and looks straight down, so a ground point and the truck above it
    // fall on the same pixel. That is why height 0 also serves for pressing on a truck.
    Vec2 screen(float x, float z) const { return Camera::main()->worldToScreenPoint({x, 0, z}).xy(); }
    // The pointer stays down after this, until release().
    void press(float x, float z) {
        Input::pushPointerDown(screen(x, z));
        h->step(1);
    }
    void moveTo(float x, float z) {
        Input::pushPointerMove(screen(x, z));
        h->step(1);
    }
    void release() {
        Input::pushPointerUp();
        h->step(1);
    }
    // Press on the truck, hold a frame (the first point), move through the rest, let go.
    void drawPath(const std::vector<Vec2>& points) {
        // The list must not be empty, since front() is read unchecked.
        press(points.front().x, points.front().y);
        h->step(1);
        for (std::size_t i = 1; i < points.size(); ++i) moveTo(points[i].x, points[i].y);
        release();
    }
    // Points every `step` units along a straight line, both ends included.
    static std::vector<Vec2> line(Vec2 a, Vec2 b, float step = 0.5f) {
        std::vector<Vec2> out;
        // The length is cut to whole steps and the points are spread evenly. From (0, -4) to (0,
        // 3.5) is 7.5 units, so n is 15 and 16 points come out, 0.5 apart. A length of 6.7 gives n
        // = 13 and a spacing of about 0.52. The minimum of 1 avoids dividing by zero when both
        // ends are the same.
        const int n = std::max(1, static_cast<int>(distance(a, b) / step));
        for (int i = 0; i <= n; ++i) out.push_back(lerp(a, b, static_cast<float>(i) / n));
        return out;
    }

    CarObject& truck(const std::string& name = "TruckA") { return get<CarObject>(name); }
    GameManagerGame11DrawDrive& manager() { return get<GameManagerGame11DrawDrive>("LevelController"); }
    // The panel's own flag, as the manager sets it.
    bool shown(const std::string& path) { return obj(path).activeSelf(); }
    std::string reason() { return get<TextLabel>("Canvas/Restart/Reason").text(); }
};

}  // namespace mh::test
