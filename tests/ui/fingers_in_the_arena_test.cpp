// The shipped arena played as on a phone: the thumb holds the stick (finger
// 0) while a second finger taps Fire (finger 1). The hero runs and fires in
// the same frames. Taps are aimed by the rects the state dump gives, as an
// outside tool would aim them, never by fixed pixels.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/input.h"
#include "engine/ui/joystick.h"
#include "tests/support/game_scene_test.h"

namespace mh::test {
namespace {

struct Aim {
    Vec2 centre;
    Vec2 size;
};

class FingersInTheArenaTest : public GameSceneTest {
protected:
    // The centre and size of an object's rect in the dump, in screen pixels.
    Aim aimAt(const std::string& path) const {
        const nlohmann::json dump = h->dump();
        for (const auto& o : dump["objects"])
            if (o["path"] == path && o.contains("rect")) {
                const auto& r = o["rect"];
                const Vec2 size{r[2].get<float>(), r[3].get<float>()};
                return {Vec2{r[0].get<float>(), r[1].get<float>()} + size * 0.5f, size};
            }
        ADD_FAILURE() << "no rect for " << path << " in the dump";
        return {};
    }
    int bolts() const {
        int n = 0;
        h->scene().forEachObject([&](SceneObject& o) { n += o.name() == "bolt"; });
        return n;
    }
};

std::string point(Vec2 p) {
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

TEST_F(FingersInTheArenaTest, TheThumbOnTheStickAndASecondFingerOnFireRunAndFireAtOnce) {
    ASSERT_TRUE(h->loadScene("ArenaShooter"));
    h->step(1);
    const Aim stick = aimAt("Canvas/Joystick");
    const Aim fire = aimAt("Canvas/FireButton");
    ASSERT_GT(stick.size.y, 0);
    ASSERT_GT(fire.size.x, 0);

    // Pushed straight up, past full deflection, and held; three taps on Fire meanwhile.
    const int kTaps = 3;
    std::string script = "0.10 finger 0 down " + point(stick.centre) + "\n" + "0.15 finger 0 move " +
                         point(stick.centre - Vec2{0, stick.size.y}) + "\n";
    for (int i = 0; i < kTaps; ++i) {
        const double t = 0.5 + 0.3 * i;
        script += std::to_string(t) + " finger 1 down " + point(fire.centre) + "\n" + std::to_string(t + 0.1) +
                  " finger 1 up\n";
    }
    script += "1.60 finger 0 up\n";
    std::string error;
    ASSERT_TRUE(h->setTimeline(script, "arena.tl", error)) << error;

    SceneObject& hero = obj("Man2Hero");
    const Joystick& thumb = get<Joystick>("Canvas/Joystick");
    const Vec3 start = hero.transform().position();
    int shots = 0, shotsWhileRunning = 0;
    for (int frame = 0; frame < 90; ++frame) {
        const Vec3 before = hero.transform().position();
        const int boltsBefore = bolts();
        h->step(1);
        if (bolts() <= boltsBefore) continue;
        ++shots;
        const bool running = distance(hero.transform().position(), before) > 1e-3f && thumb.vertical() > 0.99f;
        shotsWhileRunning += running;
    }
    EXPECT_EQ(shots, kTaps) << "each tap on Fire fires once";
    EXPECT_EQ(shotsWhileRunning, kTaps) << "every shot in a frame the hero ran, the stick still pushed";
    EXPECT_GT(distance(hero.transform().position(), start), 1.0f) << "the hero ran";
    h->step(10);
    EXPECT_FALSE(thumb.dragging()) << "the thumb lifted";
}

}  // namespace
}  // namespace mh::test
