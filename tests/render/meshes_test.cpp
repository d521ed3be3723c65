// The solids a Shape draws fit its size exactly and light the right way
// (a capsule is `height` diameters tall and scaled down to its size).
#include "engine/render/internal/meshes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mh {
namespace {

struct Named {
    const char* name;
    MeshData mesh;
    bool closed;
    float halfHeight = 0.5f;
};

TEST(MeshesTest, EverySolidFillsTheUnitBoxWithOutwardUnitNormals) {
    const Named meshes[] = {{"box", boxMesh(), true},           {"sphere", sphereMesh(), true},
                            {"cylinder", cylinderMesh(), true}, {"capsule", capsuleMesh(2), true, 1},
                            {"plane", planeMesh(), false},      {"quad", quadMesh(), false}};
    for (const auto& [name, m, closed, halfHeight] : meshes) {
        ASSERT_FALSE(m.indices.empty()) << name;
        EXPECT_EQ(m.indices.size() % 3, 0u) << name;
        for (auto i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : m.vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
            EXPECT_NEAR(v.normal.length(), 1, 1e-4f) << name;
            // Convex solids centred on the origin: a normal never points inwards.
            if (closed) {
                EXPECT_GE(dot(v.normal, v.position), -1e-4f) << name << " at " << v.position;
            }
        }
        // Each reaches the box's faces on the axes it spans: a size of 1 is 1 unit.
        EXPECT_NEAR(lo.x, -0.5f, 1e-3f) << name;
        EXPECT_NEAR(hi.x, 0.5f, 1e-3f) << name;
        if (std::string(name) != "plane") {
            EXPECT_NEAR(lo.y, -halfHeight, 1e-3f) << name;
            EXPECT_NEAR(hi.y, halfHeight, 1e-3f) << name;
        }
        if (std::string(name) != "quad") {
            EXPECT_NEAR(lo.z, -0.5f, 1e-3f) << name;
            EXPECT_NEAR(hi.z, 0.5f, 1e-3f) << name;
        }
    }
    // The flat ones face where a camera sees them: a plane up, a quad towards -z.
    EXPECT_EQ(planeMesh().vertices[0].normal, (Vec3{0, 1, 0}));
    EXPECT_EQ(quadMesh().vertices[0].normal, (Vec3{0, 0, -1}));
}

TEST(MeshesTest, CapsulesKeepRoundEndsWhateverTheirSize) {
    struct Case {
        Vec3 size;
        float height;  // of the mesh, in diameters
        Vec3 scale;
    };
    const Case cases[] = {
        {{1, 2, 1}, 2, {1, 1, 1}},                 // the usual capsule
        {{0.5f, 3, 0.5f}, 6, {0.5f, 0.5f, 0.5f}},  // tall and thin: ends still half spheres
        {{2, 1, 2}, 1, {2, 1, 2}},                 // squat: a squashed sphere, no negative tube
    };
    for (const auto& c : cases) {
        ShapeMeshChoice choice = chooseShapeMesh(ShapeKind::Capsule, c.size);
        EXPECT_FLOAT_EQ(choice.capsuleHeight, c.height) << c.size;
        EXPECT_TRUE(approximately(choice.meshScale, c.scale)) << c.size << " gave " << choice.meshScale;
        // Mesh height × scale is the size asked for.
        EXPECT_NEAR(choice.capsuleHeight * choice.meshScale.y, c.size.y, 1e-5f);
    }
    EXPECT_EQ(chooseShapeMesh(ShapeKind::Box, {3, 2, 1}).meshScale, (Vec3{3, 2, 1}));
}

}  // namespace
}  // namespace mh
