/*
 * Checks ray queries against one small column of colliders: which object answers, how far away it
 * is, and how layers, triggers and moved objects change that. SetUp builds the column once for
 * every test, and the rays mostly start at y = 10 and point down. From there the cloud's top is
 * 4.5 away, the crate's 8 and the ground's 10.
 */
#include "engine/core/layers.h"
#include "tests/physics/physics_fixture.h"

namespace mh::test {
namespace {

class RaycastTest : public PhysicsSceneTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because load needs the folder and settings it prepares.
        PhysicsSceneTest::SetUp();
        // A crate on the Water layer sits on the ground; a trigger floats above it.
        ASSERT_TRUE(load(ground() + R"(, {"name": "Crate", "layer": "Water", "position": [0, 1, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]},
            {"name": "Cloud", "layer": "TransparentFX", "position": [0, 5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [2, 1, 2], "isTrigger": true}}]})"));
    }
};

TEST_F(RaycastTest, ClosestHitHonoursLengthAndMask) {
    struct Row {
        const char* why;
        float maxDistance;
        unsigned mask;
        const char* expected;  // null: no hit
        float distance;
    };
    const unsigned noWater = ~Layers::mask("Water");
    const Row rows[] = {
        {"the trigger is first", 100, kAllLayers, "Cloud", 10 - 5.5f},
        {"too short for anything", 4, kAllLayers, nullptr, 0},
        {"the crate's top", 100, Layers::mask("Water"), "Crate", 8},
        {"past the cloud and the crate to the ground", 100, Layers::mask("Default") & noWater, "Ground", 10},
        {"just short of the crate", 7.99f, Layers::mask("Water"), nullptr, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        RaycastHit hit;
        // The direction has length 2 on purpose: the distances expected above are in world units,
        // so the ray's length must not scale them.
        const bool found = Physics::raycast({0, 10, 0}, {0, -2, 0}, hit, r.maxDistance, r.mask);
        ASSERT_EQ(found, r.expected != nullptr);
        // A miss leaves nothing to compare in the hit.
        if (!found) continue;
        EXPECT_EQ(hit.object->name(), r.expected);
        EXPECT_NEAR(hit.distance, r.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 10 - r.distance, 1e-3f);
        // Each expected hit is on a top face, so the normal points straight up.
        EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
        EXPECT_EQ(hit.collider, hit.object->getComponent<Collider>());
    }
}

TEST_F(RaycastTest, TriggersCanBeLeftOutAndAllHitsComeNearestFirst) {
    Physics::queriesHitTriggers() = false;
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast({0, 10, 0}, Vec3::down(), hit));
    EXPECT_EQ(hit.object->name(), "Crate");
    // The switch is static and outlives this query, so it goes back on before raycastAll, which
    // expects the cloud.
    Physics::queriesHitTriggers() = true;

    const std::vector<RaycastHit> all = Physics::raycastAll({0, 10, 0}, Vec3::down());
    // Stops here on a wrong count, since the lines below index three entries.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object->name(), "Cloud");
    EXPECT_EQ(all[1].object->name(), "Crate");
    EXPECT_EQ(all[2].object->name(), "Ground");
}

TEST_F(RaycastTest, SeesAColliderMovedSinceTheLastStep) {
    // No step follows the move, so the query itself has to pick up the new place.
    h.find("Crate")->transform().setPosition({10, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({10, 10, 0}, Vec3::down(), hit, 100, Layers::mask("Water")));
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    // The old place must be empty too. The Water mask keeps the ground from answering in the
    // crate's stead.
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, Vec3::down(), hit, 100, Layers::mask("Water")));
}

TEST_F(RaycastTest, HitsTheRightChildOfACompoundBody) {
    ASSERT_TRUE(load(R"({"name": "Truck", "position": [0, 0, 0], "components": [{"type": "RigidBody",
        "fields": {"useGravity": false}}], "children": [
        {"name": "Cab", "position": [0, 0, 2], "components": [{"type": "BoxCollider"}]},
        {"name": "Bed", "position": [0, 0, -2], "components": [{"type": "BoxCollider"}]}]})"));
    RaycastHit hit;
    // The unit box of Bed spans z from -2.5 to -1.5, so this ray meets only that child. The hit
    // names the child that carries the collider, while rigidBody is the parent's.
    ASSERT_TRUE(Physics::raycast({0, 10, -2}, Vec3::down(), hit));
    EXPECT_EQ(hit.object->name(), "Bed");
    EXPECT_EQ(hit.rigidBody, get<RigidBody>("Truck"));
    ASSERT_TRUE(Physics::raycast({0, 10, 2}, Vec3::down(), hit));
    EXPECT_EQ(hit.object->name(), "Cab");
}

}  // namespace
}  // namespace mh::test
