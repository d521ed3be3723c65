// Hierarchy maths and the small shared helpers a component leans on.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/runtime/harness.h"
#include "tests/support/fixture.h"

namespace mh {
namespace {

// Checks that a child's world place is composed from its parent's scale, rotation and position,
// and that writing a world position is turned back into a local one.
TEST(Transform, ChildFollowsParentPositionRotationAndScale) {
    Engine engine;
    Scene& s = engine.scene();
    SceneObject* parent = s.createObject("P");
    SceneObject* child = s.createObject("C", parent);
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    Vec3 p = child->transform().position();
    // Local z 1 is scaled to 2, turned onto +x by the yaw and added to the parent's 10, which
    // gives 12.
    EXPECT_NEAR(p.x, 12, 1e-5);  // +z of a yaw-90 parent is +x
    EXPECT_NEAR(p.z, 0, 1e-5);
    EXPECT_EQ(child->transform().eulerAngles().y, 90);
    child->transform().setPosition({10, 5, 0});
    // World y 5 under a parent at y 0 with scale 2 is stored as local 5 / 2 = 2.5; the yaw leaves
    // y alone.
    EXPECT_NEAR(child->transform().localPosition().y, 2.5f, 1e-5);
    // Re-parenting keeps the world place by default.
    child->transform().setParent(nullptr);
    EXPECT_NEAR(child->transform().position().y, 5, 1e-5);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

// The physics world syncs a body only when this stamp moved: every write to
// an object or to one above it must move it, and nothing else may.
TEST(Transform, LastChangeMovesWithEveryWriteToItOrAParentAndWithNothingElse) {
    Engine engine;
    Scene& s = engine.scene();
    SceneObject* parent = s.createObject("P");
    SceneObject* child = s.createObject("C", parent);
    SceneObject* other = s.createObject("O");
    Transform& c = child->transform();
    // The order of this list matters, since each write acts on the hierarchy left by those before
    // it: the parent's writes must run while c is still under it, and the new parent's rotation
    // only after c has moved there. Writing the same value again counts as a write too.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"local position", [&] { c.setLocalPosition({1, 0, 0}); }},
        {"local rotation", [&] { c.setLocalRotation(Quat::fromEuler({0, 10, 0})); }},
        {"local euler", [&] { c.setLocalEulerAngles({0, 20, 0}); }},
        {"local scale", [&] { c.setLocalScale({2, 2, 2}); }},
        {"position", [&] { c.setPosition({3, 0, 0}); }},
        {"rotation", [&] { c.setRotation(Quat::identity()); }},
        {"translate", [&] { c.translate({0, 1, 0}); }},
        {"rotate self", [&] { c.rotate({0, 5, 0}); }},
        {"rotate world", [&] { c.rotate({0, 5, 0}, Space::World); }},
        {"look at", [&] { c.lookAt({5, 5, 5}); }},
        {"same value again", [&] { c.setLocalPosition(c.localPosition()); }},
        {"parent's position", [&] { parent->transform().setPosition({0, 1, 0}); }},
        {"parent's scale", [&] { parent->transform().setLocalScale({3, 3, 3}); }},
        {"re-parented", [&] { c.setParent(other); }},
        {"new parent's rotation", [&] { other->transform().setEulerAngles({0, 45, 0}); }},
        {"back to the root", [&] { c.setParent(nullptr, false); }},
    };
    for (const auto& [what, write] : writes) {
        // The stamp is taken before the two reads, so the equality below fails if working out a
        // world value moves it. The same number then serves as the base for the write.
        const std::uint64_t before = c.lastChange();
        (void)c.position();  // reads change nothing
        (void)c.lossyScale();
        EXPECT_EQ(c.lastChange(), before) << what;
        write();
        // Only growth is required, not a step of one, so a write may move the stamp more than
        // once.
        EXPECT_GT(c.lastChange(), before) << what;
    }
    // A child's write leaves its parent alone.
    SceneObject* kid = s.createObject("K", parent);
    // Taken after the kid is created, so that only the kid's own write lies between the two
    // readings.
    const std::uint64_t parentBefore = parent->transform().lastChange();
    kid->transform().setLocalPosition({0, 2, 0});
    EXPECT_EQ(parent->transform().lastChange(), parentBefore);
}

// World values are kept between reads: after any write up the chain (or a
// new parent) a grandchild reads what its locals compose to right now.
TEST(Transform, KeptWorldValuesFollowEveryWriteUpTheChain) {
    // Builds a chain of three and a spare parent, then compares what the leaf reports after each
    // write with a fresh composition that keeps nothing between calls. A kept value that missed a
    // write shows up as a difference.
    Engine engine;
    Scene& s = engine.scene();
    SceneObject* top = s.createObject("T");
    SceneObject* mid = s.createObject("M", top);
    SceneObject* leaf = s.createObject("L", mid);
    SceneObject* other = s.createObject("O");
    // A local offset with three different values makes a wrong axis, rotation or scale higher up
    // visible in the leaf's position.
    leaf->transform().setLocalPosition({1, 2, 3});
    // The world values of one transform as the test works them out itself, to be compared with
    // what the engine returns.
    struct World {
        Vec3 position, scale;
        Quat rotation;
    };
    // The chain composed from the locals, root first.
    const std::function<World(const Transform&)> composed = [&](const Transform& t) -> World {
        // The recursion ends at a root, whose locals are its world values.
        if (!t.parent()) return {t.localPosition(), t.localScale(), t.localRotation()};
        const World p = composed(t.parent()->transform());
        // The parent's scale is applied to the local position first, then its rotation, then its
        // position. After the first write, with top at {5, 0, 0} and no turn or scale yet, the
        // leaf comes out at {6, 2, 3}.
        return {p.position + p.rotation * scale(p.scale, t.localPosition()), scale(p.scale, t.localScale()),
                p.rotation * t.localRotation()};
    };
    // The writes build on each other, so the later ones run with turns and scales already in the
    // chain. Both re-parentings pass false and keep the locals, so the leaf's world place has to
    // change with its new ancestors.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"top's position", [&] { top->transform().setPosition({5, 0, 0}); }},
        {"top's rotation", [&] { top->transform().setEulerAngles({0, 30, 0}); }},
        {"top's scale", [&] { top->transform().setLocalScale({2, 1, 3}); }},
        {"middle's local rotation", [&] { mid->transform().setLocalRotation(Quat::fromEuler({10, 0, 0})); }},
        {"middle's translate", [&] { mid->transform().translate({0, 0, 1}); }},
        {"leaf's own write", [&] { leaf->transform().rotate({0, 0, 15}); }},
        {"middle under another", [&] { mid->transform().setParent(other, false); }},
        {"the other's position", [&] { other->transform().setPosition({-4, 1, 0}); }},
        {"middle to the root", [&] { mid->transform().setParent(nullptr, false); }},
    };
    // The read before each write is what gives the engine a value to keep; without it the leaf
    // might be worked out for the first time after the write, and a stale value would go
    // unnoticed.
    for (const auto& [what, write] : writes) {
        (void)leaf->transform().position();  // kept from here
        write();
        const World want = composed(leaf->transform());
        // The comparison is exact, so the engine has to compose in the same order as the function
        // above; an equal formula with other rounding could fail here.
        EXPECT_EQ(leaf->transform().position(), want.position) << what;
        EXPECT_EQ(leaf->transform().lossyScale(), want.scale) << what;
        const Quat r = leaf->transform().rotation();
        // Compares component by component, so a quaternion with all signs flipped fails although
        // it stands for the same turn.
        EXPECT_TRUE(r.x == want.rotation.x && r.y == want.rotation.y && r.z == want.rotation.z && r.w == want.rotation.w)
            << what;
    }
}

// The desktop builds its first scene on a thread of its own and plays it on
// the main one: a write there must still read as a change.
TEST(Transform, AWriteOnAnotherThreadThanTheBuildStillMovesTheWorldValues) {
    Engine engine;
    Scene& s = engine.scene();
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    // The objects are made on this thread and handed over through the captured pointers. The join
    // below comes before the second thread starts, so the two never touch the scene at the same
    // time.
    std::thread builder([&] {
        parent = s.createObject("P");
        child = s.createObject("C", parent);
        // Many writes here put this thread's activity far ahead of the other's. If changes were
        // counted per thread, the single write made later would carry a low count and could be
        // taken for an old one. The read that follows leaves a world value to go stale.
        for (int i = 0; i < 1000; ++i) parent->transform().setLocalPosition({1, 0, 0});
        (void)child->transform().position();
    });
    builder.join();
    std::thread player([&] {
        child->transform().setLocalPosition({0, 2, 0});
        // The parent's {1, 0, 0} plus the child's new {0, 2, 0}; the value kept from the first
        // thread would still give y 0.
        EXPECT_EQ(child->transform().position(), (Vec3{1, 2, 0}));
    });
    player.join();
}

// Children are numbered from 0 in the order they were created under the parent, and an index past
// either end gives null instead of failing.
TEST(Transform, ChildByIndexFollowsSceneOrder) {
    Engine engine;
    Scene& s = engine.scene();
    SceneObject* parent = s.createObject("P");
    SceneObject* a = s.createObject("A", parent);
    SceneObject* b = s.createObject("B", parent);
    EXPECT_EQ(parent->transform().child(0), a);
    EXPECT_EQ(parent->transform().child(1), b);
    EXPECT_EQ(parent->transform().child(2), nullptr);
    EXPECT_EQ(parent->transform().child(-1), nullptr);
    EXPECT_EQ(b->transform().siblingIndex(), 1);
    EXPECT_EQ(s.findByPath("P/B"), b);
}

// The integer range leaves out its upper end, while the float range may return both of its ends.
// Fixed seeds make the draws repeatable.
TEST(Random, RangesAndSeedsBehave) {
    Random::seed(42);
    int seen[3] = {0, 0, 0};
    bool sawMax = false, sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_TRUE(v >= 0 && v < 3);
        ++seen[v];
        float f = Random::range(-1.0f, 1.0f);
        ASSERT_TRUE(f >= -1.0f && f <= 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrLength(), 1.0f);
    }
    // An exact 0 or 1 is rare, so the loop may draw up to fifty million times, but it stops as
    // soon as both have been seen.
    for (int i = 0; i < 50000000 && !(sawMax && sawMin); ++i) {
        float f = Random::value();
        sawMax |= f == 1.0f;
        sawMin |= f == 0.0f;
    }
    EXPECT_TRUE(sawMax && sawMin) << "both ends of a float range are reachable";
    // 20000 draws over three values average about 6667 each, so 6000 leaves room for chance but
    // catches a value that is clearly favoured.
    for (int n : seen) EXPECT_GT(n, 6000);
    // Equal bounds give the bound itself, although the upper end is otherwise left out.
    EXPECT_EQ(Random::range(5, 5), 5);
    // Seeding again with the same number must restart the sequence, so the first draw after each
    // seed is the same.
    Random::seed(7);
    int a = Random::range(0, 1000000);
    Random::seed(7);
    EXPECT_EQ(Random::range(0, 1000000), a);
}

}  // namespace
}  // namespace mh
