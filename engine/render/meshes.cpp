/*
 * Builds the solids' vertex and index lists with three helpers: flat quads, a profile swept round
 * y, and a disc. Sphere and capsule are one sweep each, the cylinder is a sweep closed by two
 * discs, and the rest are quads alone. Each helper numbers its indices from the vertices already
 * in the mesh, so calls can be chained on one MeshData. chooseShapeMesh builds nothing: it turns a
 * size into a capsule proportion and a scale.
 */
#include "engine/render/internal/meshes.h"

#include <algorithm>
#include <cmath>

namespace mh {

namespace {

// Takes the corners in order round the edge and splits them along the a-c diagonal. All four share
// one normal, so a box repeats its corners per face (24 vertices, 36 indices) and keeps hard
// edges.
void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vec3 p : {a, b, c, d}) m.vertices.push_back({p, n});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A surface of revolution about y: `profile` gives (radius, y, normal radial
// part, normal y part) from the bottom pole to the top.
struct ProfilePoint {
    float radius, y, nr, ny;
};

// Lays one row of vertices per profile point and joins neighbouring rows with two triangles per
// segment. segments must be at least 1, as the angle divides by it.
void addRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    // The extra column repeats the first at a full turn, so 24 segments give 25 vertices a row and
    // the surface closes without wrapping indices.
    const int cols = segments + 1;
    for (const auto& p : profile)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back({{p.radius * cx, p.y, p.radius * cz}, Vec3{p.nr * cx, p.ny, p.nr * cz}.normalized()});
        }
    for (std::size_t r = 0; r + 1 < profile.size(); ++r)
        for (int s = 0; s < segments; ++s) {
            auto i0 = base + static_cast<std::uint32_t>(r * cols + s);
            auto i1 = i0 + 1, i2 = i0 + cols, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
        }
}

void addDisc(MeshData& m, float y, float ny, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, {0, ny, 0}});
    }
    for (int s = 0; s < segments; ++s) {
        auto a = centre + 1 + static_cast<std::uint32_t>(s), b = a + 1;
        // The rim order is swapped so the triangle's winding agrees with its normal, up or down.
        if (ny > 0)
            m.indices.insert(m.indices.end(), {centre, a, b});
        else
            m.indices.insert(m.indices.end(), {centre, b, a});
    }
}

// Half a sphere of radius 0.5 centred at cy, from the equator to the pole
// (up: +1 for the top cap, -1 for the bottom one).
std::vector<ProfilePoint> capProfile(float cy, float up, int rings) {
    std::vector<ProfilePoint> out;
    for (int r = 0; r <= rings; ++r) {
        float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        float c = std::cos(phi), s = std::sin(phi);
        out.push_back({0.5f * c, cy + up * 0.5f * s, c, up * s});
    }
    return out;
}

}  // namespace

MeshData boxMesh() {
    MeshData m;
    const float h = 0.5f;
    addQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front (-z)
    addQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // back (+z)
    addQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
    addQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
    addQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
    addQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
    return m;
}

MeshData sphereMesh(int segments, int rings) {
    MeshData m;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        float phi = -0.5f * kPi + kPi * static_cast<float>(r) / static_cast<float>(rings);
        float c = std::cos(phi), s = std::sin(phi);
        profile.push_back({0.5f * c, 0.5f * s, c, s});
    }
    addRevolution(m, profile, segments);
    return m;
}

MeshData cylinderMesh(int segments) {
    MeshData m;
    addRevolution(m, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, segments);
    addDisc(m, 0.5f, 1, segments);
    addDisc(m, -0.5f, -1, segments);
    return m;
}

MeshData capsuleMesh(float height, int segments, int rings) {
    // Below 1, half would go negative and the caps would cross.
    height = std::max(height, 1.0f);
    const float half = height / 2 - 0.5f;  // where the caps meet the tube
    std::vector<ProfilePoint> profile = capProfile(-half, -1, rings);
    std::reverse(profile.begin(), profile.end());  // bottom pole first
    auto top = capProfile(half, 1, rings);
    // The tube needs no points of its own: the last bottom row and the first top row are both
    // equators of radius 0.5, and the sweep joins them. Height 2 puts them at y -0.5 and 0.5; at
    // height 1 they coincide.
    profile.insert(profile.end(), top.begin(), top.end());
    MeshData m;
    addRevolution(m, profile, segments);
    return m;
}

MeshData planeMesh() {
    MeshData m;
    addQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

MeshData quadMesh() {
    MeshData m;
    addQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

ShapeMeshChoice chooseShapeMesh(ShapeKind kind, Vec3 size) {
    ShapeMeshChoice c{kind, 2, size};
    if (kind == ShapeKind::Capsule) {
        float diameter = std::max({std::fabs(size.x), std::fabs(size.z), 1e-6f});
        // Rounded to a tenth so a handful of meshes serve every capsule.
        float ratio = std::max(1.0f, std::round(std::fabs(size.y) / diameter * 10) / 10);
        c.capsuleHeight = ratio;
        // Dividing by the rounded ratio keeps the asked height: size (1, 2.34, 1) gets ratio 2.3
        // and a y scale of about 1.017. A capsule flatter than its diameter stays at ratio 1, a
        // squashed sphere.
        c.meshScale = {size.x, size.y / ratio, size.z};
    }
    return c;
}

}  // namespace mh
