/*
 * Parses the bytes of a .glb or .gltf into a ModelAsset in the game's left-handed space, refusing
 * input that is malformed or outside the supported subset. parseModel drives it: size limit, a
 * first pass over the JSON, tinygltf, then materials, nodes and finally meshes through Reader.
 * Reader::span checks an accessor's bounds before vec3s, colors or indices read through it, and
 * primitive joins their results into vertices and triangles. The change of handedness is split
 * between readNodes and primitive, which must mirror the same axis. The first error ends the parse
 * and its text comes back in the result.
 */
#include "engine/model/model_asset.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>

#include "engine/data/json_parse.h"

namespace mh {

namespace {

// Reading another file on a model's say-so would let content reach outside
// content/: every file-system call tinygltf makes is refused.
bool noFileExists(const std::string&, void*) {
    return false;
}
// The path goes back as it came, so nothing in it, such as a home directory or a variable, is
// expanded.
std::string noExpand(const std::string& path, void*) {
    return path;
}
bool noRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
    if (err) *err = "a model must carry its own data; it names the file \"" + path + "\"";
    return false;
}
bool noWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
    return false;
}
// Pictures are not used: a model's look is its vertex colours and base colours.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // True tells tinygltf the picture was accepted, so a model with embedded textures still loads;
    // its pixels are simply dropped.
    return true;
}

// Reads vertex and index data out of a loaded glTF model. It keeps references only, so the model
// and the error string must outlive it. Methods that can fail return false with the reason in
// error, and callers pass that false straight up.
struct Reader {
    const tinygltf::Model& gltf;
    std::string& error;

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Where element i of an accessor starts, with every offset checked
    // against the buffer it points into.
    bool span(int accessorIndex, int wantType, const unsigned char*& base, std::size_t& stride, std::size_t& count,
              int& componentType, const char* what) {
        if (accessorIndex < 0 || static_cast<std::size_t>(accessorIndex) >= gltf.accessors.size())
            return fail(std::string(what) + ": no accessor " + std::to_string(accessorIndex));
        const tinygltf::Accessor& a = gltf.accessors[static_cast<std::size_t>(accessorIndex)];
        if (a.sparse.isSparse) return fail(std::string(what) + ": sparse accessors are not supported");
        // VEC4 passes where VEC3 is wanted because COLOR_0 may carry alpha. A caller that reads
        // three components simply steps over the fourth, as the element size comes from the
        // accessor's real type.
        if (a.type != wantType && !(wantType == TINYGLTF_TYPE_VEC3 && a.type == TINYGLTF_TYPE_VEC4))
            return fail(std::string(what) + ": accessor " + std::to_string(accessorIndex) + " has the wrong type");
        if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= gltf.bufferViews.size())
            return fail(std::string(what) + ": accessor " + std::to_string(accessorIndex) + " has no buffer view");
        const tinygltf::BufferView& v = gltf.bufferViews[static_cast<std::size_t>(a.bufferView)];
        if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= gltf.buffers.size())
            return fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " has no buffer");
        const auto& data = gltf.buffers[static_cast<std::size_t>(v.buffer)].data;
        const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
        const int bytes = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
        if (comps <= 0 || bytes <= 0) return fail(std::string(what) + ": unknown component type");
        const std::size_t element = static_cast<std::size_t>(comps) * static_cast<std::size_t>(bytes);
        // A byteStride of 0 means the elements are tightly packed: a VEC3 of floats then steps by
        // 3 * 4 = 12 bytes.
        stride = v.byteStride ? v.byteStride : element;
        count = a.count;
        // Callers resize their output to count, so this cap bounds the allocation as well. It is
        // three times the vertex limit because index lists come through here too; primitive
        // applies the stricter limit to vertices.
        if (count > kMaxModelVertices * 3) return fail(std::string(what) + ": too many elements");
        // The offset is compared with the size before it is subtracted, so the unsigned difference
        // cannot wrap. A stride shorter than one element would make neighbouring elements overlap.
        if (stride < element || v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
            return fail(std::string(what) + ": buffer view " + std::to_string(a.bufferView) + " overruns its buffer");
        // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
        // stride 16 take 2 * 16 + 12 = 44 bytes, not 48. The count is tested first because count -
        // 1 would wrap for an empty accessor.
        if (count > 0 && (a.byteOffset > v.byteLength || (count - 1) * stride + element > v.byteLength - a.byteOffset))
            return fail(std::string(what) + ": accessor " + std::to_string(accessorIndex) +
                        " overruns its buffer view");
        base = data.data() + v.byteOffset + a.byteOffset;
        componentType = a.componentType;
        return true;
    }

    // Reads component i of the element starting at p as a float. Unsigned bytes and shorts are
    // scaled to 0-1, so a byte of 51 gives 0.2 and 255 gives 1. The caller must have had the range
    // checked by span.
    static float component(const unsigned char* p, int type, int i) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float f;
                // memcpy because the offsets come from the file and p need not be aligned for a
                // float.
                std::memcpy(&f, p + 4 * i, 4);
                // NaN and infinity become 0, so they cannot spread into the bounds, the normals or
                // the drawing.
                return std::isfinite(f) ? f : 0.0f;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[i] / 255.0f;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t s;
                std::memcpy(&s, p + 2 * i, 2);
                return s / 65535.0f;
            }
            default:
                return 0;
        }
    }

    // Reads a whole accessor of float triples, as used for POSITION and NORMAL. Values stay in
    // glTF's right-handed space here; primitive mirrors them.
    bool vec3s(int accessor, std::vector<Vec3>& out, const char* what) {
        const unsigned char* base;
        std::size_t stride, count;
        int type;
        if (!span(accessor, TINYGLTF_TYPE_VEC3, base, stride, count, type, what)) return false;
        if (type != TINYGLTF_COMPONENT_TYPE_FLOAT) return fail(std::string(what) + ": expected floats");
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* p = base + i * stride;
            out[i] = {component(p, type, 0), component(p, type, 1), component(p, type, 2)};
        }
        return true;
    }

    bool colors(int accessor, std::vector<Color>& out) {
        const unsigned char* base;
        std::size_t stride, count;
        int type;
        if (!span(accessor, TINYGLTF_TYPE_VEC3, base, stride, count, type, "COLOR_0")) return false;
        // span lets both VEC3 and VEC4 through, so the accessor is asked again which it was. Its
        // index is already known to be in range. Colours without alpha become opaque.
        const bool rgba = gltf.accessors[static_cast<std::size_t>(accessor)].type == TINYGLTF_TYPE_VEC4;
        out.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* p = base + i * stride;
            out[i] = {component(p, type, 0), component(p, type, 1), component(p, type, 2),
                      rgba ? component(p, type, 3) : 1.0f};
        }
        return true;
    }

    bool indices(int accessor, std::size_t vertexCount, std::vector<std::uint32_t>& out) {
        // A primitive without indices uses its vertices in order, so 6 vertices give 0 to 5, which
        // is two triangles.
        if (accessor < 0) {
            for (std::size_t i = 0; i < vertexCount; ++i) out.push_back(static_cast<std::uint32_t>(i));
        } else {
            const unsigned char* base;
            std::size_t stride, count;
            int type;
            if (!span(accessor, TINYGLTF_TYPE_SCALAR, base, stride, count, type, "indices")) return false;
            out.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const unsigned char* p = base + i * stride;
                std::uint32_t v = 0;
                if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
                    v = *p;
                } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
                    std::uint16_t s;
                    std::memcpy(&s, p, 2);
                    v = s;
                } else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
                    std::memcpy(&v, p, 4);
                } else {
                    return fail("indices: expected unsigned whole numbers");
                }
                // This is the only check on index values. computeNormals uses them directly to
                // reach into the vertex array, so an index equal to the vertex count must be
                // refused too.
                if (v >= vertexCount)
                    return fail("indices: index " + std::to_string(v) + " past the " + std::to_string(vertexCount) +
                                " vertices");
                out[i] = v;
            }
        }
        // Holds for both branches: a primitive without indices also fails here if its vertex count
        // is not a multiple of 3. Later code steps through the list in threes.
        if (out.size() % 3 != 0) return fail("indices: not a whole number of triangles");
        return true;
    }

    // Reads the attributes into separate arrays, checks that they agree, then weaves them into
    // out.vertices in left-handed space. totalVertices runs on across all primitives of the model,
    // so the limit is for the whole model and not for one mesh.
    bool primitive(const tinygltf::Primitive& p, ModelPrimitive& out, std::size_t& totalVertices) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1)
            return fail("primitive mode " + std::to_string(p.mode) + ": only triangles are drawn");
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) return fail("a primitive has no POSITION");
        std::vector<Vec3> positions, normals;
        std::vector<Color> cols;
        if (!vec3s(pos->second, positions, "POSITION")) return false;
        totalVertices += positions.size();
        if (totalVertices > kMaxModelVertices)
            return fail("more than " + std::to_string(kMaxModelVertices) + " vertices");
        if (auto n = p.attributes.find("NORMAL"); n != p.attributes.end()) {
            if (!vec3s(n->second, normals, "NORMAL")) return false;
            // The loop that builds the vertices uses one index for positions, normals and colours,
            // so the counts must match exactly. An empty array there means the attribute was not
            // given.
            if (normals.size() != positions.size()) return fail("NORMAL and POSITION differ in count");
        }
        if (auto c = p.attributes.find("COLOR_0"); c != p.attributes.end()) {
            if (!colors(c->second, cols)) return false;
            if (cols.size() != positions.size()) return fail("COLOR_0 and POSITION differ in count");
        }
        if (!indices(p.indices, positions.size(), out.indices)) return false;
        // -1 means the primitive has no material; other values must index gltf.materials, which
        // readMaterials copies in the same order.
        if (p.material < -1 || p.material >= static_cast<int>(gltf.materials.size()))
            return fail("a primitive names material " + std::to_string(p.material) + ", which does not exist");
        out.material = p.material;
        out.vertices.resize(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            ModelVertex& v = out.vertices[i];
            v.position = {-positions[i].x, positions[i].y, positions[i].z};  // right- to left-handed
            if (!normals.empty()) v.normal = Vec3{-normals[i].x, normals[i].y, normals[i].z}.normalized();
            if (!cols.empty()) v.color = cols[i];
        }
        // Mirroring turns the winding round; turn it back.
        for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);
        // Must come after the winding is turned back, since the cross product takes its direction
        // from the order of the corners. The glTF triangle (0,0,0), (1,0,0), (0,1,0) faces +z;
        // mirrored and swapped it is (0,0,0), (0,1,0), (-1,0,0), whose cross product is again +z.
        if (normals.empty()) computeNormals(out);
        return true;
    }

    // Adds each triangle's cross product to its three corners and normalises the sums at the end.
    // The cross product's length is twice the triangle's area, so large triangles weigh more.
    // Corners that share a vertex are smoothed together, while separate vertices keep the
    // direction of their own face. Indices must already be checked.
    static void computeNormals(ModelPrimitive& prim) {
        for (std::size_t t = 0; t + 2 < prim.indices.size(); t += 3) {
            ModelVertex& a = prim.vertices[prim.indices[t]];
            ModelVertex& b = prim.vertices[prim.indices[t + 1]];
            ModelVertex& c = prim.vertices[prim.indices[t + 2]];
            Vec3 n = cross(b.position - a.position, c.position - a.position);
            a.normal = a.normal + n;
            b.normal = b.normal + n;
            c.normal = c.normal + n;
        }
        for (ModelVertex& v : prim.vertices) v.normal = v.normal.normalized();
    }
};

// Gives an empty string when extras is no object, the key is absent or its value is not a string,
// so a custom property of the wrong type reads as one that was not set.
std::string extraString(const tinygltf::Value& extras, const char* key) {
    if (!extras.IsObject() || !extras.Has(key)) return {};
    const tinygltf::Value& v = extras.Get(key);
    return v.IsString() ? v.Get<std::string>() : std::string();
}

bool readMaterials(const tinygltf::Model& gltf, ModelAsset& out, std::string& error) {
    for (const auto& m : gltf.materials) {
        ModelMaterial mat;
        mat.name = m.name;
        const auto& f = m.pbrMetallicRoughness.baseColorFactor;
        if (f.size() == 4) {
            float c[4];
            for (int i = 0; i < 4; ++i) {
                c[i] = static_cast<float>(f[static_cast<std::size_t>(i)]);
                // Written as a negated range test so that NaN, which fails both comparisons, is
                // refused as well.
                if (!(c[i] >= 0 && c[i] <= 1)) {
                    error = "material \"" + m.name + "\": baseColorFactor must be within 0-1";
                    return false;
                }
            }
            mat.baseColor = {c[0], c[1], c[2], c[3]};
        }
        mat.flat = extraString(m.extras, "shading") == "flat";
        mat.ground = extraString(m.extras, "ground");
        out.materials.push_back(std::move(mat));
    }
    return true;
}

// Copies the nodes under their glTF indices, links parents and children, and proves that the
// result is a forest before it picks the roots. Code that walks down the children can therefore
// count on coming to an end.
bool readNodes(const tinygltf::Model& gltf, ModelAsset& out, std::string& error) {
    if (gltf.nodes.size() > kMaxModelNodes) {
        error = "more than " + std::to_string(kMaxModelNodes) + " nodes";
        return false;
    }
    const int count = static_cast<int>(gltf.nodes.size());
    // All nodes are made before the loop because a node may list a child that comes later in the
    // file, and the child's parent is set at that moment.
    out.nodes.resize(gltf.nodes.size());
    for (int i = 0; i < count; ++i) {
        const tinygltf::Node& n = gltf.nodes[static_cast<std::size_t>(i)];
        ModelNode& node = out.nodes[static_cast<std::size_t>(i)];
        node.name = n.name;
        if (n.mesh < -1 || n.mesh >= static_cast<int>(gltf.meshes.size())) {
            error = "node \"" + n.name + "\" names mesh " + std::to_string(n.mesh) + ", which does not exist";
            return false;
        }
        node.mesh = n.mesh;
        // Only separate translation, rotation and scale are read; a matrix is refused with advice
        // rather than ignored, which would leave the node in the wrong place.
        if (!n.matrix.empty()) {
            error = "node \"" + n.name + "\": write its transform as translation, rotation and scale";
            return false;
        }
        if (n.translation.size() == 3)
            node.translation = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                                static_cast<float>(n.translation[2])};
        // Mirroring x keeps the x part of a rotation and reverses the y and z parts, so the
        // quaternion (x, y, z, w) becomes (x, -y, -z, w). Scale has no direction and is copied
        // unchanged.
        if (n.rotation.size() == 4)
            node.rotation = Quat{static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                                 -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])}
                                .normalized();
        if (n.scale.size() == 3)
            node.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                          static_cast<float>(n.scale[2])};
        for (int c : n.children) {
            // A parent that is already set means another node, or this same list, has claimed the
            // child. Refusing that gives each node at most one parent.
            if (c < 0 || c >= count || c == i || out.nodes[static_cast<std::size_t>(c)].parent >= 0) {
                error = "node \"" + n.name + "\": child " + std::to_string(c) + " is not a node of its own";
                return false;
            }
            out.nodes[static_cast<std::size_t>(c)].parent = i;
            node.children.push_back(c);
        }
    }
    // A child list that loops back on itself has no root: every node must reach one.
    for (int i = 0; i < count; ++i) {
        // A path without a loop visits at most count nodes. If two nodes name each other as child,
        // the walk from node 0 goes 0, 1, 0 and its third step exceeds 2.
        int steps = 0;
        for (int p = i; p >= 0; p = out.nodes[static_cast<std::size_t>(p)].parent)
            if (++steps > count) {
                error = "the node tree loops through \"" + out.nodes[static_cast<std::size_t>(i)].name + "\"";
                return false;
            }
    }
    // The default scene is used, or the first when none is named. If there is no such scene, the
    // nodes without a parent become the roots. Nodes outside the chosen scene stay in out.nodes,
    // so findNode still finds them.
    int sceneIndex = gltf.defaultScene >= 0 ? gltf.defaultScene : 0;
    if (static_cast<std::size_t>(sceneIndex) < gltf.scenes.size()) {
        for (int r : gltf.scenes[static_cast<std::size_t>(sceneIndex)].nodes) {
            if (r < 0 || r >= count || out.nodes[static_cast<std::size_t>(r)].parent >= 0) {
                error = "the scene lists node " + std::to_string(r) + ", which is not a root";
                return false;
            }
            out.roots.push_back(r);
        }
    } else {
        for (int i = 0; i < count; ++i)
            if (out.nodes[static_cast<std::size_t>(i)].parent < 0) out.roots.push_back(i);
    }
    return true;
}

// A .glb's JSON chunk: the 12-byte header ("glTF", version 2, length), then
// the first chunk, which must be the JSON. False with `error` set when the
// file is not a version-2 .glb; the rest of its shape is tinygltf's to check.
bool glbJson(std::string_view bytes, std::string_view& json, std::string& error) {
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    // 20 bytes are the file header plus the first chunk's length and type, so the reads below stay
    // inside the data and bytes.size() - 20 cannot wrap.
    if (bytes.size() < 20 || bytes.substr(0, 4) != "glTF") {
        error = "not a .glb file (no \"glTF\" header)";
        return false;
    }
    if (word(4) != 2) {
        error = "a .glb of version " + std::to_string(word(4)) + "; only glTF 2.0 is read";
        return false;
    }
    const std::uint32_t length = word(12);
    if (bytes.substr(16, 4) != "JSON" || length > bytes.size() - 20) {
        error = "a .glb whose first chunk is not its JSON";
        return false;
    }
    // A view into bytes, not a copy, so it is valid only as long as they are.
    json = bytes.substr(20, length);
    return true;
}

// The model's JSON goes through the game's own reader first: its nesting
// limit keeps a deep file from overflowing the stack in tinygltf's parser,
// and a key written twice is refused rather than read as its last value.
bool checkModelJson(std::string_view bytes, bool binary, std::string& error) {
    std::string_view json = bytes;
    if (binary && !glbJson(bytes, json, error)) return false;
    // The parsed tree is thrown away; only whether it could be read matters, and tinygltf parses
    // the same bytes again afterwards.
    nlohmann::json parsed;
    std::vector<DataError> errors;
    if (parseJsonText(std::string(json), "", parsed, errors)) return true;
    error = errors.empty() ? "its JSON cannot be read" : errors.front().message;
    return false;
}

}  // namespace

// When several nodes share a name, the first in file order is returned. The result indexes nodes,
// and -1 means no match.
int ModelAsset::findNode(std::string_view nodeName) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == nodeName) return static_cast<int>(i);
    return -1;
}

std::size_t ModelAsset::triangleCount() const {
    std::size_t n = 0;
    for (const auto& m : meshes)
        for (const auto& p : m.primitives) n += p.indices.size() / 3;
    return n;
}

// Either model or error is set in the result, never both: the asset is handed over only at the
// very end, so a failure on the way leaves no half-built model behind.
ModelResult parseModel(std::string name, std::string_view bytes, bool binary) {
    ModelResult result;
    if (bytes.size() > kMaxModelBytes) {
        result.error = "larger than " + std::to_string(kMaxModelBytes >> 20) + " MB";
        return result;
    }
    if (!checkModelJson(bytes, binary, result.error)) return result;
    tinygltf::TinyGLTF loader;
    // The callbacks have to be in place before the load calls below, which are what use them.
    loader.SetFsCallbacks({noFileExists, noExpand, noRead, noWrite, nullptr});
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    bool ok = false;
    // An exception from the loader is turned into an ordinary error: ok is still false, so the
    // message takes the same way out as a normal failure.
    try {
        ok = binary
                 ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<unsigned int>(bytes.size()))
                 : loader.LoadASCIIFromString(&gltf, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                              "");
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!ok) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        result.error = "not a readable glTF 2.0 file" + (err.empty() ? std::string() : ": " + err);
        return result;
    }
    // Searching backwards from position 0 tests the prefix alone: "2.0" passes, while "1.0" and an
    // empty version do not.
    if (gltf.asset.version.rfind("2.", 0) != 0) {
        result.error = "asset.version \"" + gltf.asset.version + "\": only glTF 2.0 is read";
        return result;
    }
    auto asset = std::make_shared<ModelAsset>();
    asset->name = std::move(name);
    std::string error;
    // The reader writes into this same error string, which is why it can be put behind the mesh
    // name when primitive fails.
    Reader reader{gltf, error};
    std::size_t totalVertices = 0;
    bool first = true;
    if (!readMaterials(gltf, *asset, error) || !readNodes(gltf, *asset, error)) {
        result.error = error;
        return result;
    }
    for (const auto& m : gltf.meshes) {
        ModelMesh mesh;
        mesh.name = m.name;
        for (const auto& p : m.primitives) {
            ModelPrimitive prim;
            if (!reader.primitive(p, prim, totalVertices)) {
                result.error = "mesh \"" + m.name + "\": " + error;
                return result;
            }
            // The first vertex of the model sets both corners and later ones widen them, so the
            // origin is not drawn into the box of a model that lies away from it. Positions are
            // taken in their mesh's own space, without the node transforms.
            for (const auto& v : prim.vertices) {
                asset->boundsMin =
                    first ? v.position
                          : Vec3{std::min(asset->boundsMin.x, v.position.x), std::min(asset->boundsMin.y, v.position.y),
                                 std::min(asset->boundsMin.z, v.position.z)};
                asset->boundsMax =
                    first ? v.position
                          : Vec3{std::max(asset->boundsMax.x, v.position.x), std::max(asset->boundsMax.y, v.position.y),
                                 std::max(asset->boundsMax.z, v.position.z)};
                first = false;
            }
            mesh.primitives.push_back(std::move(prim));
        }
        asset->meshes.push_back(std::move(mesh));
    }
    // Meshes are placed only through nodes, so a file without nodes would have nothing to draw.
    if (asset->nodes.empty()) {
        result.error = "the model has no nodes";
        return result;
    }
    result.model = std::move(asset);
    return result;
}

}  // namespace mh
