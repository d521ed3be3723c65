// Feeds arbitrary bytes to the glTF loader, as a .glb and as a .gltf, so no
// model file can crash the game or `minihaul validate`. What loads must keep
// the promises the renderer relies on: indices within their vertices, node
// links that form a tree, materials that exist.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/model/model_asset.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void checkModel(const mh::ModelAsset& m) {
    const int nodes = static_cast<int>(m.nodes.size());
    for (int i = 0; i < nodes; ++i) {
        const mh::ModelNode& n = m.nodes[static_cast<std::size_t>(i)];
        check(n.mesh < static_cast<int>(m.meshes.size()));
        check(n.parent < nodes && n.parent != i);
        for (int c : n.children) check(c >= 0 && c < nodes && m.nodes[static_cast<std::size_t>(c)].parent == i);
    }
    for (int r : m.roots) check(r >= 0 && r < nodes && m.nodes[static_cast<std::size_t>(r)].parent < 0);
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives) {
            check(p.indices.size() % 3 == 0);
            check(p.material < static_cast<int>(m.materials.size()));
            for (std::uint32_t idx : p.indices) check(idx < p.vertices.size());
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool binary : {true, false}) {
        mh::ModelResult r = mh::parseModel("fuzz", bytes, binary);
        if (r)
            checkModel(*r.model);
        else
            check(!r.error.empty());
    }
    return 0;
}
