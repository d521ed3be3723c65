#pragma once
// A glTF 2.0 model as the engine keeps it: its node tree (names, local
// transforms), its triangle meshes with per-vertex colours, and its
// base-colour materials. Read on the CPU with no GL, so headless runs and
// `minihaul validate` check models the way the renderer will use them.
//
// glTF is right-handed and the engine's world left-handed: the loader
// mirrors x, so a model made facing glTF's +z faces the engine's +z too.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace mh {

struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white();
    bool flat = false;   // extras {"shading": "flat"}: faceted, one normal per face
    std::string ground;  // extras {"ground": "asphalt"}: a procedural ground look
};

struct ModelVertex {
    Vec3 position;
    Vec3 normal;
    Color color = Color::white();
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    int material = -1;                   // -1: white
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelNode {
    std::string name;
    Vec3 translation = Vec3::zero();
    Quat rotation = Quat::identity();
    Vec3 scale = Vec3::one();
    int mesh = -1;
    int parent = -1;
    std::vector<int> children;
};

class ModelAsset {
public:
    std::string name;  // the reference it was loaded by ("cars/jeep")
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // the default scene's root nodes
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    Vec3 boundsMin = Vec3::zero(), boundsMax = Vec3::zero();  // of every vertex, in model space

    // The first node of that name in tree order, or -1.
    int findNode(std::string_view nodeName) const;
    std::size_t triangleCount() const;
};

using ModelRefPtr = std::shared_ptr<const ModelAsset>;

struct ModelResult {
    ModelRefPtr model;
    std::string error;
    explicit operator bool() const { return model != nullptr; }
};

// Limits a model file must keep, so a hostile file cannot make the game
// allocate without bound.
constexpr std::size_t kMaxModelBytes = 32u << 20;
constexpr std::size_t kMaxModelVertices = 1u << 20;
constexpr std::size_t kMaxModelNodes = 4096;

// A .glb (binary glTF) or a .gltf (JSON) held in memory. Only buffers inside
// the file (the .glb's own chunk or data: URIs) are read: a model that names
// another file is refused, never followed.
ModelResult parseModel(std::string name, std::string_view bytes, bool binary);

}  // namespace mh
