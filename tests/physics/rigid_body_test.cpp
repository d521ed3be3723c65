/*
 * Puts boxes, stacks and compound shapes through the physics world in steps of 0.02 s and checks
 * where they end up, how fast they move and whether they sleep. Each test loads a small scene,
 * acts on it through RigidBody calls, steps the harness and reads the result back. Forces and
 * kinematic moves show only after the next step, while setPosition shows at once, so the order of
 * call, step and check matters. The ground's top is at y 0 and a box is 1 unit high, so a box at
 * rest has its centre at y 0.5.
 */
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace mh::test {
namespace {

using RigidBodyTest = PhysicsSceneTest;

TEST_F(RigidBodyTest, BoxDroppedOnTheGroundComesToRestAndSleeps) {
    ASSERT_TRUE(load(ground() + "," + box("Box", {0, 3, 0})));
    // Has to cover the fall from y 3, the settling and the still time the engine waits for before
    // it puts a body to sleep.
    h.step(250);  // 5 s
    RigidBody* rb = get<RigidBody>("Box");
    EXPECT_NEAR(position("Box").y, 0.5f, 0.02f);
    EXPECT_NEAR(position("Box").x, 0, 1e-3f);
    EXPECT_LT(rb->velocity().length(), 0.01f);
    EXPECT_TRUE(rb->isSleeping());
}

TEST_F(RigidBodyTest, BodyThatCannotSleepStaysAwakeAtRestUntilAllowed) {
    ASSERT_TRUE(load(ground() + "," + box("Box", {0, 3, 0}, R"({"canSleep": false})")));
    RigidBody* rb = get<RigidBody>("Box");
    h.step(250);  // 5 s: long enough for the sleeping one of the test above
    EXPECT_NEAR(position("Box").y, 0.5f, 0.02f);
    EXPECT_FALSE(rb->isSleeping());
    // With canSleep off, sleep asked for by hand must not last either: one step later the body has
    // to be awake.
    rb->sleep();
    h.step(1);
    EXPECT_FALSE(rb->isSleeping());
    rb->canSleep = true;  // takes effect at the next step; Bullet then waits its usual still time
    h.step(250);
    EXPECT_TRUE(rb->isSleeping());
}

// A side-on puzzle's bodies: pushed and spun out of the x-y plane, the
// locked one keeps its depth and turns about z only; its free twin leaves.
TEST_F(RigidBodyTest, ABodyWithItsDepthLockedMovesAndTurnsOnlyInTheXYPlane) {
    const std::string locked = box("Locked", {0, 3, 0}, R"({"lockDepth": true})");
    ASSERT_TRUE(load(ground() + "," + locked + "," + box("Free", {6, 3, 0})));
    for (const char* name : {"Locked", "Free"}) {
        // The push and the spin each mix a part the lock must stop (z 2 of the push, x 3 of the
        // spin) with a part it must let through (x 1 and z 2). Free gets the same from x 6,
        // showing that the push does carry an unlocked body out of the plane.
        get<RigidBody>(name)->addForce({1, 0, 2}, ForceMode::VelocityChange);
        get<RigidBody>(name)->addTorque({3, 0, 2}, ForceMode::VelocityChange);
    }
    h.step(60);
    const Quat turn = h.find("Locked")->transform().rotation();
    // Compared with exact zero: the depth may not drift at all, not even by a rounding error.
    EXPECT_EQ(position("Locked").z, 0.0f);
    EXPECT_GT(position("Locked").x, 0.5f) << "free along x";
    EXPECT_NEAR(turn.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turn.y, 0.0f, 1e-6f);
    EXPECT_GT(std::abs(turn.z), 0.05f) << "free to turn about z";
    EXPECT_GT(position("Free").z, 0.5f);
}

TEST_F(RigidBodyTest, StackOfTenStandsUntilTheBottomBoxIsDestroyed) {
    std::string objects = ground();
    // Box i starts with its centre at 0.5 + i, already touching its neighbours, so B9 belongs at
    // 9.5 as long as the stack stands.
    for (int i = 0; i < 10; ++i) objects += "," + box("B" + std::to_string(i), {0, 0.5f + i, 0});
    ASSERT_TRUE(load(objects));
    h.step(150);
    EXPECT_NEAR(position("B9").y, 9.5f, 0.05f);
    EXPECT_NEAR(position("B9").x, 0, 0.1f);
    EXPECT_LT(get<RigidBody>("B9")->velocity().length(), 0.01f);
    // With B0 gone the other nine come down by one box height, which takes B9 from 9.5 to about
    // 8.5, the middle of the range checked below.
    destroy(h.find("B0"));
    h.step(100);
    EXPECT_LT(position("B9").y, 9.0f);
    EXPECT_GT(position("B9").y, 8.0f);  // it dropped onto the box below, no further
}

TEST_F(RigidBodyTest, TwoRunsGiveBitIdenticalPositions) {
    // Each run has a harness of its own, so nothing carries over from the first to the second.
    auto run = [&] {
        Harness other;
        other.setFrameTime(0.02f);
        std::string objects = ground();
        // Every box is set off a little in x and z from the one below, so the pile topples and the
        // result hangs on many contacts, where a difference in order or rounding would grow.
        for (int i = 0; i < 8; ++i)
            objects += "," + box("B" + std::to_string(i), {0.3f * i, 1.0f + 1.2f * i, 0.1f * i},
                                 R"({"angularDrag": 0.2})");
        // The counter gives each run its own scene file. EXPECT is used because ASSERT cannot
        // stand in a lambda that returns a value.
        EXPECT_TRUE(other.loadSceneFile(writeFile(dir / ("Run" + std::to_string(loads++) + ".json"), sceneJson(objects))));
        other.step(1000);
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) {
            const Transform& t = other.find("B" + std::to_string(i))->transform();
            out.insert(out.end(), {t.position().x, t.position().y, t.position().z, t.rotation().x, t.rotation().w});
        }
        return out;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // No tolerance here: the runs must agree exactly after 1000 steps.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityByTheirOwnRule) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step of (2, 0, 0) on a 2 kg body
    };
    // Force and Impulse are divided by the mass, Force and Acceleration are multiplied by the step
    // time. For a push of 2 on 2 kg that gives 0.02, 0.04, 1 and 2, four different values, so
    // mixed-up modes cannot pass.
    const Case cases[] = {
        {ForceMode::Force, 2.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 2.0f * 0.02f},
        {ForceMode::Impulse, 2.0f / 2},
        {ForceMode::VelocityChange, 2.0f},
    };
    for (const Case& c : cases) {
        // Loaded afresh for each mode, so every push starts from a body at rest.
        ASSERT_TRUE(load(box("Box", {0, 5, 0}, R"({"mass": 2, "useGravity": false, "angularDrag": 0})")));
        h.step(1);
        RigidBody* rb = get<RigidBody>("Box");
        rb->addForce({2, 0, 0}, c.mode);
        h.step(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
        h.step(1);  // a force lasts one step; an impulse is not repeated
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(RigidBodyTest, TorqueModesAndRelativeTorqueTurnTheBody) {
    ASSERT_TRUE(load(box("Box", {0, 5, 0}, R"({"useGravity": false, "angularDrag": 0})")));
    h.step(1);
    RigidBody* rb = get<RigidBody>("Box");
    rb->addTorque({0, 3, 0}, ForceMode::VelocityChange);
    h.step(1);
    EXPECT_NEAR(rb->angularVelocity().y, 3, 1e-4f);
    // Clears the spin of the first half, so the numbers below come from the relative torque alone.
    rb->setAngularVelocity({});
    rb->setRotation(Quat::fromEuler(90, 0, 0));  // the body's +y now points along world +z
    rb->addRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
    h.step(1);
    // The turn shows up about world z and not y, so the torque was taken in the body's own axes.
    EXPECT_NEAR(rb->angularVelocity().z, 1, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 0, 1e-3f);
}

TEST_F(RigidBodyTest, DragSlowsByItsShareEachStep) {
    ASSERT_TRUE(load(box("Box", {0, 5, 0}, R"({"useGravity": false, "drag": 5})")));
    RigidBody* rb = get<RigidBody>("Box");
    rb->setVelocity({10, 0, 0});
    h.step(1);
    // The step divides by 1 + drag * time: 10 / 1.1 = 9.091. Multiplying by 1 - 0.1 instead would
    // give 9.0, which the tolerance rejects.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 5 * 0.02f), 1e-3f);
}

TEST_F(RigidBodyTest, SleepHoldsUntilWokenOrPushed) {
    ASSERT_TRUE(load(box("Box", {0, 5, 0})));
    h.step(1);
    RigidBody* rb = get<RigidBody>("Box");
    rb->sleep();
    // The box hangs in the air, so staying at y 5 shows that gravity leaves a sleeper alone. Over
    // the same ten steps awake it drops by more than 0.1, as checked further down.
    h.step(10);
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_NEAR(position("Box").y, 5, 0.01f);
    rb->addForce({0, 0, 1}, ForceMode::VelocityChange);
    // Checked before any step: the push itself wakes the body.
    EXPECT_FALSE(rb->isSleeping());
    h.step(10);
    EXPECT_LT(position("Box").y, 4.9f);
    EXPECT_GT(position("Box").z, 0.1f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsMovePositionAndIgnoresForces) {
    ASSERT_TRUE(load(box("Box", {0, 5, 0}, R"({"isKinematic": true})")));
    RigidBody* rb = get<RigidBody>("Box");
    // The impulse must leave no trace: neither the steps that follow nor the move after them may
    // show any of it.
    rb->addForce({100, 0, 0}, ForceMode::Impulse);
    h.step(5);
    EXPECT_EQ(position("Box"), (Vec3{0, 5, 0}));
    rb->movePosition({1, 5, 0});
    rb->moveRotation(Quat::fromEuler(0, 90, 0));
    EXPECT_EQ(position("Box"), (Vec3{0, 5, 0}));  // at the next step, not before
    h.step(1);
    EXPECT_EQ(position("Box"), (Vec3{1, 5, 0}));
    EXPECT_EQ(rb->rotation(), Quat::fromEuler(0, 90, 0));
}

TEST_F(RigidBodyTest, KinematicBodyPushesADynamicOne) {
    ASSERT_TRUE(load(ground() + "," + box("Pusher", {-2, 0.5f, 0}, R"({"isKinematic": true})") + "," +
                     box("Crate", {0, 0.5f, 0})));
    for (int i = 0; i < 50; ++i) {
        // Fifty moves of 0.05 take the pusher from x -2 to 0.5, so its front face ends at 1.0 and
        // the crate's centre has to be near 1.5. The limit of 0.9 leaves room for contact depth.
        get<RigidBody>("Pusher")->movePosition(position("Pusher") + Vec3{0.05f, 0, 0});
        h.step(1);
    }
    EXPECT_GT(position("Crate").x, 0.9f);
}

TEST_F(RigidBodyTest, DynamicBodySetDirectlyJumpsThere) {
    ASSERT_TRUE(load(ground() + "," + box("Box", {0, 0.5f, 0})));
    h.step(10);
    get<RigidBody>("Box")->setPosition({5, 3, 0});
    // Read without a step in between: a jump shows in the transform at once, unlike movePosition
    // on a kinematic body.
    EXPECT_EQ(position("Box"), (Vec3{5, 3, 0}));
    h.step(100);
    // The jump must not count as motion: a speed worked out from the 5 units covered would carry
    // the box on along x.
    EXPECT_NEAR(position("Box").x, 5, 1e-3f);
    EXPECT_NEAR(position("Box").y, 0.5f, 0.02f);
}

TEST_F(RigidBodyTest, BodyAddedAtRunTimeFallsAndLands) {
    ASSERT_TRUE(load(ground() + R"(, {"name": "Late", "position": [0, 2, 0],
        "components": [{"type": "BoxCollider"}]})"));
    h.step(20);
    EXPECT_EQ(position("Late").y, 2);  // static until it has a body
    SceneObject* late = h.find("Late");
    // The new body takes over the collider that has been on the object since loading. The velocity
    // set before its first step must hold too, which the x check below confirms.
    RigidBody* rb = late->addComponent<RigidBody>();
    rb->setVelocity({1, 0, 0});
    h.step(150);
    EXPECT_NEAR(position("Late").y, 0.5f, 0.02f);
    EXPECT_GT(position("Late").x, 0.3f);
}

TEST_F(RigidBodyTest, GravityChangedByAComponentStaysChanged) {
    ASSERT_TRUE(load(box("Box", {0, 5, 0})));
    // Gravity turned upwards: in 25 steps, or 0.5 s, the box rises about 0.5 * 9.81 * 0.25 = 1.2
    // units, well past the 5.5 checked.
    WorldSettings::setGravity({0, 9.81f, 0});
    h.step(25);
    EXPECT_GT(position("Box").y, 5.5f);
    ASSERT_TRUE(load(box("Box", {0, 5, 0})));  // a scene without a physics block keeps it
    h.step(25);
    EXPECT_GT(position("Box").y, 5.5f);
}

TEST_F(RigidBodyTest, ChildCollidersMakeOneCompoundBody) {
    // A dumbbell: two spheres on children of one body rest on both, level.
    ASSERT_TRUE(load(ground() + R"(, {"name": "Bell", "position": [0, 2, 0],
        "components": [{"type": "RigidBody"}],
        "children": [
          {"name": "L", "position": [-1, 0, 0], "components": [{"type": "SphereCollider"}]},
          {"name": "R", "position": [1, 0, 0], "components": [{"type": "SphereCollider"}]}]})"));
    h.step(200);
    EXPECT_NEAR(position("Bell").y, 0.5f, 0.02f);
    EXPECT_NEAR(position("Bell/L").y, position("Bell/R").y, 0.02f);
    // The spheres have no body of their own, so they belong to the one on their parent.
    EXPECT_EQ(get<SphereCollider>("Bell/L")->attachedRigidbody(), get<RigidBody>("Bell"));
    // The bounds follow the child's place in the world, and their height of 1 is the sphere's
    // diameter, which is why Bell rests at y 0.5.
    const Bounds b = get<SphereCollider>("Bell/R")->bounds();
    EXPECT_NEAR(b.center.x, position("Bell/R").x, 1e-3f);
    EXPECT_NEAR(b.size.y, 1, 1e-3f);
}

// boundsAsSynced reads the box as the world last had it: the same as
// bounds() until something moves, the old box after a write that nothing
// has synced yet, the new one once any bounds() has synced it.
TEST_F(RigidBodyTest, BoundsAsSyncedReadsTheBoxAsTheWorldLastHadIt) {
    ASSERT_TRUE(load(box("A", {0, 5, 0}, R"({"useGravity": false})") + "," + box("B", {3, 5, 0}, R"({"useGravity": false})")));
    h.step(1);
    const Collider* a = get<BoxCollider>("A");
    const Collider* b = get<BoxCollider>("B");
    EXPECT_EQ(a->boundsAsSynced().center, a->bounds().center);
    EXPECT_EQ(a->boundsAsSynced().size, a->bounds().size);
    h.find("A")->transform().setPosition({0, 8, 0});
    // Has to come before any bounds() call, on A or on B, since either would already have replaced
    // the old 5 with 8.
    EXPECT_NEAR(a->boundsAsSynced().center.y, 5, 1e-4f) << "not synced yet";
    EXPECT_NEAR(b->bounds().center.x, 3, 1e-4f);  // any bounds() brings the whole world up to date
    EXPECT_NEAR(a->boundsAsSynced().center.y, 8, 1e-4f);
}

}  // namespace
}  // namespace mh::test
