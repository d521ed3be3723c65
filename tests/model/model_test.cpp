// glTF models: the committed set loads with the nodes the game finds by
// name; a hand-made file comes in mirrored into the engine's handedness;
// malformed files are refused with a reason; scene data that names a
// missing model or node is an error naming the object and field.
#include "engine/model/model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "tests/fx/fx_fixture.h"

using ::testing::HasSubstr;

namespace mh {
namespace {

// Every three bytes become four characters of six bits each; a remainder of one or two bytes
// becomes four characters padded with '='. The 44-byte buffer below is 14 triples and 2 bytes
// over, so it gives 60 characters ending in one '='. Empty input gives an empty string.
std::string base64(const std::string& bytes) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Written as i + 2 < size rather than i < size - 2 because the size is unsigned: for fewer
    // than two bytes the subtraction would wrap to a huge number.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter where char is signed: a byte such as 0x80, found in the float 1.0,
        // would otherwise extend its sign and overwrite the bits of its neighbours.
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        for (int s = 18; s >= 0; s -= 6) out += k[(v >> s) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += k[(v >> 18) & 63];
        out += k[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// One triangle at x = 1..2 in a node "Tri" under a root "Root", as a .gltf
// with its buffer inline; `edit` breaks it in one place.
std::string triangleGltf(const std::function<void(nlohmann::json&)>& edit = {}) {
    // Three vertices of three 4-byte floats make the 36 bytes that the first buffer view covers.
    const float pos[9] = {1, 0, 0, 2, 0, 0, 1, 1, 0};
    const std::uint16_t idx[3] = {0, 1, 2};
    std::string bin(reinterpret_cast<const char*>(pos), sizeof pos);
    bin.append(reinterpret_cast<const char*>(idx), sizeof idx);
    // The indices end at byte 42; two zeros bring the buffer to 44, a multiple of four. No buffer
    // view covers them.
    bin.append(2, '\0');
    // nlohmann::json reads a brace list of pairs that each start with a string as an object and
    // other lists as arrays. The extra braces around a lone mesh or material are what make it an
    // array of one.
    nlohmann::json j = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "Root"}, {"children", {1}}}, {{"name", "Tri"}, {"mesh", 0}, {"translation", {3, 0, 0}}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
        {"materials",
         {{{"name", "red"},
           {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}},
           {"extras", {{"shading", "flat"}}}}}},
        {"accessors",
         {{{"bufferView", 0},
           {"componentType", 5126},
           {"count", 3},
           {"type", "VEC3"},
           {"min", {1, 0, 0}},
           {"max", {2, 1, 0}}},
          {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
          {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
        {"buffers", {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + base64(bin)}}}},
    };
    // The edit runs after the buffer was encoded, so it changes the JSON's claims about the bytes
    // and not the bytes themselves. An empty std::function throws when called, hence the test.
    if (edit) edit(j);
    return j.dump();
}

TEST(ModelAssetTest, AHandMadeFileIsMirroredIntoTheEnginesHandedness) {
    // The last argument tells whether the bytes are a binary .glb; this is the text form.
    ModelResult r = parseModel("tri", triangleGltf(), false);
    ASSERT_TRUE(r) << r.error;
    const ModelAsset& m = *r.model;
    ASSERT_EQ(m.nodes.size(), 2u);
    // Nodes keep their order in the file, so "Tri" is 1 and its parent "Root" is 0; a name that is
    // not found gives -1.
    EXPECT_EQ(m.findNode("Tri"), 1);
    EXPECT_EQ(m.findNode("Wheel"), -1);
    EXPECT_EQ(m.nodes[1].parent, 0);
    EXPECT_EQ(m.nodes[1].translation, (Vec3{-3, 0, 0}));
    const ModelPrimitive& p = m.meshes.at(0).primitives.at(0);
    // The file's x = 2 becomes -2 and not -5: vertices stay in their node's space, and the node's
    // own translation of -3 is kept apart.
    EXPECT_EQ(p.vertices[1].position, (Vec3{-2, 0, 0}));
    // Mirroring reverses the winding; the loader turns it back, so the face still faces the same way (+z here).
    Vec3 a = p.vertices[p.indices[0]].position, b = p.vertices[p.indices[1]].position,
         c = p.vertices[p.indices[2]].position;
    // In the file's order the mirrored corners (-1,0,0), (-2,0,0), (-1,1,0) give a cross product
    // with z = -1; only with two indices swapped is it +1.
    EXPECT_GT(cross(b - a, c - a).z, 0);
    // With no normals in the file they are made from the faces.
    EXPECT_NEAR(std::abs(p.vertices[0].normal.z), 1, 1e-5);
    ASSERT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.materials[0].baseColor, (Color{1, 0, 0, 1}));
    // This comes from the material's extras, where "shading" is "flat".
    EXPECT_TRUE(m.materials[0].flat);
    EXPECT_EQ(m.triangleCount(), 1u);
}

TEST(ModelAssetTest, MalformedFilesAreRefusedWithTheirReason) {
    using json = nlohmann::json;
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        const char* error;
    };
    // Each edit spoils one thing in a file that otherwise loads, so the reason given belongs to
    // that edit. With 2 vertices the valid indices are 0 and 1, so index 2 is refused; 30 vertices
    // need 360 bytes of a 36-byte view; a 4000-byte view exceeds the 44-byte buffer.
    const Case cases[] = {
        {"index past the vertices", [](json& j) { j["accessors"][0]["count"] = 2; }, "index 2 past the 2 vertices"},
        {"accessor beyond its view", [](json& j) { j["accessors"][0]["count"] = 30; }, "overruns"},
        {"view beyond its buffer", [](json& j) { j["bufferViews"][0]["byteLength"] = 4000; }, "overruns its buffer"},
        {"points, not triangles", [](json& j) { j["meshes"][0]["primitives"][0]["mode"] = 0; }, "only triangles"},
        {"a node looping back to the root", [](json& j) { j["nodes"][1]["children"] = {0}; }, "loops"},
        {"a node with two parents",
         [](json& j) {
             // The new node is number 2 and claims node 1, which "Root" already has as its child.
             j["nodes"].push_back({{"name", "X"}, {"children", {1}}});
         },
         "not a node of its own"},
        {"a mesh that is not there", [](json& j) { j["nodes"][1]["mesh"] = 7; }, "does not exist"},
        {"a negative mesh", [](json& j) { j["nodes"][1]["mesh"] = -5; }, "names mesh -5, which does not exist"},
        {"a negative material", [](json& j) { j["meshes"][0]["primitives"][0]["material"] = -7; },
         "names material -7, which does not exist"},
        {"a glTF 1.0 asset", [](json& j) { j["asset"]["version"] = "1.0"; }, "asset.version \"1.0\": only glTF 2.0"},
        {"another file named", [](json& j) { j["buffers"][0]["uri"] = "../../secret.bin"; }, "secret.bin"},
        {"a colour out of range",
         [](json& j) {
             j["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {2, 0, 0, 1};
         },
         "within 0-1"},
        {"no POSITION",
         [](json& j) {
             // This replaces the whole attributes object, so accessor 0 is still used, but as
             // normals, and no positions are left.
             j["meshes"][0]["primitives"][0]["attributes"] = {{"NORMAL", 0}};
         },
         "no POSITION"},
    };
    for (const Case& c : cases) {
        ModelResult r = parseModel("bad", triangleGltf(c.edit), false);
        // EXPECT and not ASSERT, so one failing case does not hide those after it; the label tells
        // which it was.
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.what;
    }
    // Each input is tried both as text and as binary and must be refused either way. "glTF" is the
    // right magic for a .glb with no header behind it.
    for (const char* bytes : {"", "glTF", "not json at all", "{\"asset\": {\"version\": \"1.0\"}}"}) {
        EXPECT_FALSE(parseModel("bad", bytes, false)) << bytes;
        EXPECT_FALSE(parseModel("bad", bytes, true)) << bytes;
    }
}

TEST(ModelAssetTest, EveryCommittedModelLoadsAndCarsHaveTheirWheels) {
    const std::filesystem::path dir = std::filesystem::path(MINIHAUL_CONTENT_DIR) / "models";
    int count = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.path().extension() != ".glb") continue;
        ++count;
        // The path below the models folder without its extension is the reference: cars/jeep.glb
        // becomes "cars/jeep". generic_string keeps the slashes forward on every platform, which
        // the "cars/" test below relies on.
        std::string ref = e.path().lexically_relative(dir).replace_extension().generic_string();
        ModelResult r = loadModel(ref);
        ASSERT_TRUE(r) << ref << ": " << r.error;
        EXPECT_GT(r.model->triangleCount(), 0u) << ref;
        // rfind from position 0 can match only at the start, so this asks whether the reference
        // begins with "cars/".
        if (ref.rfind("cars/", 0) == 0) {
            for (const char* node : {"Body", "WheelFL", "WheelFR", "WheelRL", "WheelRR"})
                EXPECT_GE(r.model->findNode(node), 0) << ref << " has no " << node;
        }
    }
    // Without a floor on the count, a folder holding no .glb files would pass, as the loop would
    // check nothing.
    EXPECT_GE(count, 20);
    // A truncated copy of a real file is refused, not read past its end.
    std::string bytes;
    // The header of the cut copy still states the full length, while only half the bytes are
    // handed over.
    ASSERT_TRUE(readTextFile((dir / "cars/jeep.glb").string(), bytes));
    EXPECT_FALSE(parseModel("cut", bytes.substr(0, bytes.size() / 2), true));
}

using ModelDataTest = test::FxSceneTest;

TEST_F(ModelDataTest, SceneDataFindsTheModelAndItsNode) {
    // The part before '#' names the model file and the part after it the node within that file.
    ASSERT_TRUE(load(
        R"({"name": "Wheel", "components": [{"type": "Model", "fields": {"model": "cars/jeep#WheelFL", "castShadows": false}}]})"));
    Model* m = get<Model>("Wheel");
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->model);
    // The name is resolved to the node's index at load, while ref below keeps the text as written.
    EXPECT_EQ(m->model.node, m->findNode("WheelFL"));
    EXPECT_FALSE(m->castShadows);
    EXPECT_EQ(m->model.ref, "cars/jeep#WheelFL");
}

TEST_F(ModelDataTest, AMissingModelOrNodeIsAnErrorNamingTheField) {
    // Each first entry is spliced in as the component's fields, the second is the end of the
    // expected log line. They cover a missing file, a missing node, a path that climbs out of the
    // folder and a value of the wrong type.
    const std::pair<const char*, const char*> cases[] = {
        {R"("model": "cars/tank")", "no model \"cars/tank\""},
        {R"("model": "cars/jeep#Wing")", "model \"cars/jeep\" has no node \"Wing\""},
        {R"("model": "../secret")", "bad model reference"},
        {R"("model": 3)", "expected a model reference"},
    };
    for (const auto& [fields, error] : cases) {
        // Cleared for each case, so that front() below is this case's first line and not one left
        // by the case before.
        Log::clear();
        EXPECT_FALSE(
            load(std::string(R"({"name": "Car", "components": [{"type": "Model", "fields": {)") + fields + "}}]}"))
            << fields;
        // ASSERT, because front() on an empty log would be undefined behaviour.
        ASSERT_FALSE(Log::lines().empty()) << fields;
        EXPECT_THAT(Log::lines().front(),
                    HasSubstr("object 'Car', component 'Model', field 'model': " + std::string(error)))
            << fields;
    }
}

TEST_F(ModelDataTest, AModelWithNoFileIsLoggedNotSilentlyBlank) {
    Log::clear();
    // Unlike a wrong reference, a field left out does not fail the load; the log line is the only
    // sign of it.
    ASSERT_TRUE(load(R"({"name": "Ghost", "components": [{"type": "Model"}]})"));
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_THAT(Log::lines().front(), HasSubstr("Model on 'Ghost': field 'model': no model given"));
}

// A .glb around the given JSON: header, then the JSON chunk padded to four bytes.
std::string glb(std::string json, std::uint32_t version = 2) {
    while (json.size() % 4) json += ' ';
    // Copies the number's four bytes in the machine's own order, which matches the little-endian
    // .glb format only on a little-endian machine.
    auto word = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The 20 is the 12-byte file header plus the chunk's 8 bytes of length and type. Five
    // characters of JSON are padded to 8, giving a chunk length of 8 and a file length of 28.
    return "glTF" + word(version) + word(static_cast<std::uint32_t>(20 + json.size())) +
           word(static_cast<std::uint32_t>(json.size())) + "JSON" + json;
}

// What the game's JSON reader refuses in every other file, it refuses in a
// model too, before tinygltf's recursive parser sees it: a file nested
// 20,000 deep would overflow the stack there.
TEST(ModelAssetTest, ModelJsonIsCheckedBeforeItIsParsed) {
    // Every bracket is closed again, so the text is well-formed JSON and its depth is the only
    // reason to refuse it.
    std::string deep = R"({"asset": {"version": "2.0"}, "nodes": [{"extras": )";
    for (int i = 0; i < 20000; ++i) deep += "[";
    for (int i = 0; i < 20000; ++i) deep += "]";
    deep += "}]}";
    const std::string twice = R"({"asset": {"version": "2.0"}, "scene": 0, "scene": 1})";
    struct Case {
        const char* what;
        // A std::string and not a C string, because the .glb header words contain zero bytes that
        // would end a C string early.
        std::string bytes;
        bool binary;
        const char* error;
    };
    // Cutting at 60 leaves 40 bytes of JSON behind the 20 bytes of headers, while the chunk's
    // length still states the whole text.
    const Case cases[] = {
        {"deep .gltf", deep, false, "nested deeper than 128 levels"},
        {"deep .glb", glb(deep), true, "nested deeper than 128 levels"},
        {"a key twice", twice, false, "the key \"scene\" is written twice"},
        {"a .glb of version 1", glb(triangleGltf(), 1), true, "a .glb of version 1; only glTF 2.0"},
        {"a .glb chunk longer than the file", glb(triangleGltf()).substr(0, 60), true, "first chunk is not its JSON"},
    };
    for (const Case& c : cases) {
        ModelResult r = parseModel("bad", c.bytes, c.binary);
        EXPECT_FALSE(r) << c.what;
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.what;
    }
}

}  // namespace
}  // namespace mh
