#pragma once
// The solids a Shape draws, built once on the CPU. Each fits the unit box
// (-0.5..0.5 on every axis; the flat ones have no thickness) so a Shape's
// `size` and its object's scale stretch it to what the scene data asks.
#include <cstdint>
#include <vector>

#include "engine/fx/shape.h"
#include "engine/math/math.h"

namespace mh {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;  // unit length, pointing out of the solid
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles; drawn without face culling
};

MeshData boxMesh();
MeshData sphereMesh(int segments = 24, int rings = 16);
MeshData cylinderMesh(int segments = 24);
// A capsule `height` units tall with a diameter of 1 (height below 1 is 1:
// it is then a sphere).
MeshData capsuleMesh(float height, int segments = 24, int rings = 8);  // y spans ±height/2
MeshData planeMesh();                                                  // in x-z, facing +y
MeshData quadMesh();  // in x-y, facing -z (towards a camera looking along +z)

// The mesh for a kind; capsules are shaped by the size's proportions, so a
// tall capsule keeps round ends. `meshScale` is what to scale the mesh by
// to get the shape's size.
struct ShapeMeshChoice {
    ShapeKind kind;
    float capsuleHeight = 2;  // only for capsules: height over diameter, rounded
    Vec3 meshScale;
};
ShapeMeshChoice chooseShapeMesh(ShapeKind kind, Vec3 size);

}  // namespace mh
