/*
 * Turns a text reference such as "cars/jeep#WheelFL" into a parsed, shared model and hands it to
 * the Model component. Scene data enters through compile, which goes by way of resolveModelRef to
 * loadModel to find the file, and from there to loadModelFile to read and parse it. Parsed models
 * sit in one cache keyed by path and are reused while the file's stamp stays the same.
 * registerModelTypes makes the component known and adds the check that loads the files under
 * models/.
 */
#include "engine/model/model.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/registry.h"

namespace fs = std::filesystem;

namespace mh {

namespace {

constexpr std::size_t kMaxModelRef = 200;

struct CacheEntry {
    long long stamp;
    ModelRefPtr model;
};

std::map<std::string, CacheEntry>& cache() {
    static std::map<std::string, CacheEntry> c;
    return c;
}

// Without an engine, or when its scene provider is not a ContentLibrary, only the content
// directory fixed at build time is searched.
std::vector<std::string> searchDirs() {
    if (Engine* e = Engine::currentOrNull())
        if (const auto* library = dynamic_cast<const ContentLibrary*>(e->sceneProvider())) return library->searchDirs();
    return {MINIHAUL_CONTENT_DIR};
}

ModelResult loadModelFile(const std::string& path, const std::string& name) {
    // The stamp is taken before the read, so a file rewritten in between is cached under its old
    // stamp and read again next time.
    const long long stamp = fileStamp(path);
    if (stamp < 0) return {nullptr, "cannot read " + path};
    if (auto it = cache().find(path); it != cache().end() && it->second.stamp == stamp) return {it->second.model, {}};
    std::string bytes, why;
    if (!readRegularFile(path, bytes, why, kMaxModelBytes)) return {nullptr, "cannot read the model: " + why};
    ModelResult r = parseModel(name, bytes, fs::path(path).extension() == ".glb");
    if (!r) {
        r.error = path + ": " + r.error;
        return r;
    }
    // Failures are not stored, so a broken file is tried again on each call. Replacing an entry
    // leaves the old model alive for those still holding it.
    cache()[path] = {stamp, r.model};
    return r;
}

// Every model file under models/ must load, whether or not a scene uses it yet.
void checkModels(ContentLibrary& library, std::vector<DataError>& errors) {
    const fs::path dir = fs::path(library.contentDir()) / "models";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        // Not only regular files: a pipe or a device named like a model is
        // an error to report (the reader refuses it without blocking).
        if (!it->is_directory(ec) && (it->path().extension() == ".glb" || it->path().extension() == ".gltf"))
            files.push_back(it->path());
    // Directory order is unspecified; sorting reports errors in the same order each run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        ModelResult r = loadModelFile(file.string(), file.lexically_relative(dir).replace_extension().generic_string());
        if (!r) {
            std::string message = r.error;
            if (message.rfind(file.string() + ": ", 0) == 0) message = message.substr(file.string().size() + 2);
            errors.push_back({file.string(), "", "", "", message});
        }
    }
}

}  // namespace

ModelResult loadModel(const std::string& ref) {
    if (ref.size() > kMaxModelRef || !isSafeRelativePath(ref))
        return {nullptr, "bad model reference \"" + ref + "\""};
    // Directories are the outer loop, so jeep.gltf in the first one beats jeep.glb in the second.
    // The first file that exists decides, even if it then fails to load.
    for (const auto& dir : searchDirs())
        for (const char* ext : {".glb", ".gltf"}) {
            std::string path = dir + "/models/" + ref + ext;
            std::error_code ec;
            if (fs::exists(path, ec)) return loadModelFile(path, ref);
        }
    return {nullptr, "no model \"" + ref + "\" (looked for models/" + ref + ".glb and .gltf)"};
}

bool resolveModelRef(const std::string& text, ModelRef& out, std::string& error) {
    // "cars/jeep#WheelFL" has its '#' at 9: the file is "cars/jeep" and the node "WheelFL".
    // Without a '#', substr takes the whole text and node stays -1.
    const auto hash = text.find('#');
    const std::string file = text.substr(0, hash);
    ModelResult r = loadModel(file);
    if (!r) {
        error = r.error;
        return false;
    }
    out = {r.model, -1, text};
    if (hash != std::string::npos) {
        const std::string node = text.substr(hash + 1);
        out.node = r.model->findNode(node);
        if (out.node < 0) {
            error = "model \"" + file + "\" has no node \"" + node + "\"";
            return false;
        }
    }
    return true;
}

void clearModelCache() {
    cache().clear();
}

bool FieldTraits<ModelRef>::compile(const nlohmann::json& j, CompileContext& ctx, Compiled<ModelRef>& out) {
    if (!j.is_string()) return ctx.error("expected a model reference such as \"cars/jeep\", got " + jsonKind(j));
    ModelRef ref;
    std::string error;
    if (!resolveModelRef(j.get<std::string>(), ref, error)) return ctx.error(error);
    // The lambda holds the loaded model itself, so applying the field reads no file and cannot
    // fail on a bad reference.
    out = [ref](ModelRef& f, const ApplyContext&) { f = ref; };
    return true;
}

void Model::describe(TypeInfo<Model>& t) {
    t.field("model", &Model::model);
    t.field("color", &Model::color);
    t.field("castShadows", &Model::castShadows);
    // Both would draw: the primitive is a placeholder the model was meant to replace.
    t.notWith("Shape", "the Shape would draw a placeholder inside the model");
}

void Model::dumpState(nlohmann::json& out) const {
    out["model"] = model.ref;
}

void Model::onWake() {
    if (!model) Log::error("Model on '" + object().path() + "': field 'model': no model given");
}

// Searches the whole asset, even when the reference names a single node.
int Model::findNode(const std::string& nodeName) const {
    return model.asset ? model.asset->findNode(nodeName) : -1;
}

void registerModelTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<Model>("Model");
    ContentValidators::add("models", checkModels);
}

}  // namespace mh
