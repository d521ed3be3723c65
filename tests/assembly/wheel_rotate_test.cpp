// WheelRotate: turning one axis while the screen is held, within limits
// that may be written either way round.
#include "games/assembly/wheel_rotate.h"

#include "tests/assembly/assembly_fixture.h"

namespace mh::test {
namespace {

class WheelRotateTest : public AssemblyTest {
protected:
    // A wheel turned by a WheelRotate on another object.
    bool loadWheel(const std::string& axis, float speed, float minValue, float maxValue, const std::string& start) {
        return load(cameraJson() + R"(, {"name": "Wheel", "rotation": )" + start + R"(},
            {"name": "Turner", "components": [{"type": "WheelRotate", "fields": {
                "speed": )" +
                    std::to_string(speed) + R"(, "minValue": )" + std::to_string(minValue) + R"(, "maxValue": )" +
                    std::to_string(maxValue) + R"(,
                "target": {"ref": "Wheel"}, "myRotAxis": ")" +
                    axis + R"("}}]})");
    }
    Vec3 angles() { return obj("Wheel").transform().localEulerAngles(); }
    WheelRotate& turner() { return *obj("Turner").getComponent<WheelRotate>(); }
    void hold(double seconds) {
        press({3, 3});
        h->runFor(seconds);
    }
};

TEST_F(WheelRotateTest, LimitsWrittenBackwardsAreSwappedInTheFirstFrame) {
    ASSERT_TRUE(loadWheel("ZAxis", -60, 30, -30, "[0, 0, 0]"));
    EXPECT_FLOAT_EQ(turner().minValue, -30);
    EXPECT_FLOAT_EQ(turner().maxValue, 30);
    EXPECT_NEAR(angles().z, 0, 1e-4);  // not held yet: nothing turns
    hold(2);
    EXPECT_NEAR(angles().z, 330, 1e-3);  // stopped at -30
    release();
    ASSERT_TRUE(loadWheel("ZAxis", 60, 30, -30, "[0, 0, 0]"));
    hold(2);
    EXPECT_NEAR(angles().z, 30, 1e-3);
}

TEST_F(WheelRotateTest, StartAngleOutsideTheLimitsJumpsToTheNearestInTheFirstHeldFrame) {
    struct Case {
        const char* axis;
        const char* start;
        float Vec3::*component;
    } cases[] = {
        {"XAxis", "[50, 0, 0]", &Vec3::x}, {"YAxis", "[0, 50, 0]", &Vec3::y}, {"ZAxis", "[0, 0, 50]", &Vec3::z}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        ASSERT_TRUE(loadWheel(c.axis, 1, -20, 20, c.start));
        h->step(3);
        EXPECT_NEAR(angles().*c.component, 50, 1e-3);  // untouched until the screen is held
        press({3, 3});
        EXPECT_NEAR(angles().*c.component, 20, 1e-3);
        release();
    }
}

TEST_F(WheelRotateTest, TurnsAtItsSpeedWhileHeldAndStopsWhereReleased) {
    ASSERT_TRUE(loadWheel("ZAxis", 30, 0, 80, "[0, 0, 10]"));
    hold(1);  // the press frame and 59 more held frames
    const float turned = angles().z;
    EXPECT_NEAR(turned, 10 + 30 * 1.0f, 0.6f);
    release();
    h->step(30);
    EXPECT_FLOAT_EQ(angles().z, turned);
}

}  // namespace
}  // namespace mh::test
