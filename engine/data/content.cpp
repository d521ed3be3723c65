/*
 * Turns the content folder's JSON into scene and template descriptions, caches them by file and
 * change stamp, and builds live scenes from them. A load goes through accepts(), which decides
 * whether the request can be met, then prepare(), which gets the description and parks it in
 * prepared_, then populate(), which takes it from there to build and introduce the objects.
 * Templates load recursively: the compile context calls back into templateAt(), while loading_
 * holds the chain in progress and nestingError_ carries a depth failure outward. Build scenes can
 * be found by name or index only after loadBuildList() has filled the list.
 */
#include "engine/data/content.h"

#include <algorithm>
#include <filesystem>
#include <type_traits>

#include "engine/core/files.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/data/json_depth.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace mh {

ContentLibrary::ContentLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

namespace {
constexpr int kFirstGameLayer = 8;
}  // namespace

bool ContentLibrary::loadBuildList(std::string& error) {
    const std::string file = contentDir_ + "/build.json";
    std::string text;
    if (std::string why; !readRegularFile(file, text, why)) {
        error = file + ": cannot read the build's scene list: " + why;
        return false;
    }
    std::vector<DataError> errors;
    json doc;
    if (!parseJsonText(text, file, doc, errors)) {
        error = errors.front().text();
        return false;
    }
    // A misspelt key such as "layer" is refused here instead of being silently ignored. The object
    // test comes first because the JSON iterator has keys only for objects.
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "scenes" && it.key() != "layers") {
                error = file + ": field '" + it.key() + "': unknown key (the build list has scenes and layers)";
                return false;
            }
    // A document that is not an object is treated like one without "scenes", so both get the same
    // message. Past this check doc is known to be an object, which the search for "layers" below
    // relies on.
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (scenes == doc.end() || !scenes->is_array() || scenes->empty()) {
        error = file + ": field 'scenes': expected a non-empty list of scene names";
        return false;
    }
    buildScenes_.clear();
    std::map<std::string, std::size_t> seen;  // name to its first index
    for (const auto& s : *scenes) {
        // The type test must come first, since get<std::string>() throws on any other JSON type.
        // Slashes and dots are refused because sceneByName() pastes the name into a file path.
        if (!s.is_string() || s.get<std::string>().empty() ||
            s.get<std::string>().find_first_of("/\\.") != std::string::npos) {
            error = file + ": field 'scenes': expected plain scene names, got " + s.dump();
            return false;
        }
        // A second entry would be a build index that no load by name reaches.
        if (auto [first, fresh] = seen.try_emplace(s.get<std::string>(), buildScenes_.size()); !fresh) {
            // The size of the list so far is the index of the entry being read: for A, B, A the
            // message names scenes[2] and says it was first at scenes[0].
            error = file + ": field 'scenes[" + std::to_string(buildScenes_.size()) + "]': scene " + s.dump() +
                    " is listed twice (first at scenes[" + std::to_string(first->second) + "])";
            return false;
        }
        buildScenes_.push_back(s.get<std::string>());
    }
    if (auto layers = doc.find("layers"); layers != doc.end()) {
        if (!layers->is_object()) {
            error = file + ": field 'layers': expected an object of layer name to number";
            return false;
        }
        // The game's own layers take 8-31, under names of their own: 0-7 and
        // their names are the engine's, and a mask by name must mean one layer.
        std::map<int, std::string> taken;
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            const std::string field = file + ": field 'layers." + it.key() + "': ";
            int layer = 0;
            if (!wholeNumberIn(*it, kFirstGameLayer, 31, layer)) {
                error = field + "expected a number 8-31 (0-7 are the engine's), got " + it->dump();
                return false;
            }
            if (it.key().empty()) {
                error = field + "a layer needs a name";
                return false;
            }
            if (const int builtIn = Layers::builtInIndex(it.key()); builtIn >= 0) {
                error = field + "\"" + it.key() + "\" is the engine's layer " + std::to_string(builtIn);
                return false;
            }
            // Keyed by number, because an object's names are already unique and only two names
            // sharing one number can still clash.
            if (auto [other, fresh] = taken.try_emplace(layer, it.key()); !fresh) {
                error = field + "layer " + std::to_string(layer) + " is named \"" + other->second + "\" already";
                return false;
            }
        }
        // Layers are defined only once every entry has passed, so a list refused for one bad layer
        // defines none of them.
        for (const auto& [layer, name] : taken) Layers::define(name, layer);
    }
    return true;
}

// Gives -1 for a name outside the list, the same index that a scene loaded from a single file
// carries.
int ContentLibrary::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i] == name) return static_cast<int>(i);
    return -1;
}

// A non-empty path puts its folder in front of the content folder in every search and lets
// isActiveFileScene() match requests.
void ContentLibrary::setSceneFile(std::string path) { sceneFile_ = std::move(path); }

// Drops the folders and the last extension only: "levels/cave.json" gives "cave", and
// "levels/cave.v2.json" gives "cave.v2".
std::string ContentLibrary::sceneNameOfFile(const std::string& path) { return fs::path(path).stem().string(); }

std::string ContentLibrary::sceneFileFolder() const {
    if (sceneFile_.empty()) return {};
    const fs::path folder = fs::path(sceneFile_).parent_path();
    // A bare "cave.json" has an empty parent path. Without the "." a search would build
    // "/templates/..." and look from the root of the file system.
    return folder.empty() ? std::string(".") : folder.string();
}

// Order matters: lookups stop at the first hit, so a template beside the scene file wins over one
// of the same path in the content folder.
std::vector<std::string> ContentLibrary::searchDirs() const {
    std::vector<std::string> dirs;
    if (!sceneFile_.empty()) dirs.push_back(sceneFileFolder());
    dirs.push_back(contentDir_);
    return dirs;
}

std::string ContentLibrary::searchedFolders() const {
    std::string out;
    for (const auto& dir : searchDirs()) out += (out.empty() ? "" : ", ") + dir;
    return out;
}

namespace {
// The non-throwing form: a path too long for the system is just "not there".
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

}  // namespace

// A hit needs both the file and its current stamp. The pointer leads into the map entry itself, so
// it must be used before that entry is overwritten by a new read.
const ContentLibrary::Cached* ContentLibrary::fresh(const std::map<std::string, Cached>& cache,
                                                    const std::string& file, long long stamp) {
    auto it = cache.find(file);
    return it != cache.end() && it->second.stamp == stamp ? &it->second : nullptr;
}

bool readJsonFile(const std::string& file, json& doc, std::vector<DataError>& errors) {
    std::string text;
    if (std::string why; !readRegularFile(file, text, why)) {
        errors.push_back({file, "", "", "", "cannot read the file: " + why});
        return false;
    }
    return parseJsonText(text, file, doc, errors);
}

// Checks only that a clip file exists and does not open it. The reference is vetted before it
// becomes part of a path, and either extension in either folder is enough.
bool ContentLibrary::findClip(const std::string& ref, std::string& error) const {
    if (!isSafeRelativePath(ref)) {
        error = "bad clip reference \"" + ref + "\"";
        return false;
    }
    for (const auto& dir : searchDirs())
        for (const char* ext : {".wav", ".json"})
            if (exists(dir + "/audio/" + ref + ext)) return true;
    error = "no clip \"" + ref + "\" (looked for audio/" + ref + ".wav and .json in " + searchedFolders() + ")";
    return false;
}

// The context keeps a pointer to the caller's error list and callbacks that capture this library,
// so it must not outlive either of them.
CompileContext ContentLibrary::makeContext(const std::string& file, std::vector<DataError>& errors) {
    CompileContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    ctx.loadTemplate = [this](const std::string& path, std::size_t above,
                              std::string& error) -> std::shared_ptr<const PrefabDesc> {
        // Errors of the nested load are gathered apart and folded into one string for the template
        // that asked. An error without a file is about the reference and already names it, so it
        // passes unchanged; one with a file gets the "in template" prefix.
        std::vector<DataError> inner;
        // Cleared before the load, since text left by an earlier failure would be taken for this
        // one's in the check below.
        nestingError_.clear();
        auto d = templateAt(path, above, inner);
        if (!d) {
            if (!nestingError_.empty())  // said as it is, not wrapped again by every template of the chain
                error = nestingError_;
            else if (inner.empty())
                error = "cannot load template \"" + path + "\"";
            else if (inner.front().file.empty())
                error = inner.front().message;
            else
                error = "in template \"" + path + "\": " + inner.front().text();
            // The rest follow the first on the same line: three inner errors for "door" read as in
            // template "door": first; second; third.
            for (std::size_t i = 1; i < inner.size(); ++i) error += "; " + inner[i].text();
        }
        return d;
    };
    ctx.checkClip = [this](const std::string& ref, std::string& error) { return findClip(ref, error); };
    ctx.findPalette = [this](const std::string& name, Palette& out, std::string& error) {
        return findPalette(name, out, error);
    };
    return ctx;
}

namespace {
// One of the look files, read again only when it changed; its errors are
// said on every ask, so each load that needed it says why it failed.
template <class Cache, class Read>
auto lookFile(const std::string& file, Cache& cache, Read read, std::vector<DataError>& errors) {
    using Table = std::remove_const_t<typename decltype(cache.table)::element_type>;
    const long long stamp = fileStamp(file);
    if (stamp != cache.stamp) {
        // The old table goes before the new read, so a file that has become unreadable yields null
        // and its errors, not the previous contents.
        cache = {};
        cache.stamp = stamp;
        auto table = std::make_shared<Table>();
        json doc;
        // A missing file is no error: it gives an empty table. A file that is there but fails to
        // read or parse leaves the table null, which is how findPalette() tells the two apart.
        if (!exists(file) || (readJsonFile(file, doc, cache.errors) && read(doc, file, *table, cache.errors)))
            cache.table = std::move(table);
    }
    errors.insert(errors.end(), cache.errors.begin(), cache.errors.end());
    return cache.table;
}
}  // namespace

std::shared_ptr<const PaletteTable> ContentLibrary::palettes(std::vector<DataError>& errors) {
    return lookFile(palettesFile(), palettes_, readPaletteTable, errors);
}

std::shared_ptr<const IconTable> ContentLibrary::icons(std::vector<DataError>& errors) {
    return lookFile(iconsFile(), icons_, readIconTable, errors);
}

// An empty name asks for the table's default palette, while an unknown one is an error that lists
// the names there are. The out value is written only on success.
bool ContentLibrary::findPalette(const std::string& name, Palette& out, std::string& error) {
    std::vector<DataError> fileErrors;
    auto table = palettes(fileErrors);
    if (!table) {
        error = "the palettes did not load: " + (fileErrors.empty() ? palettesFile() : fileErrors.front().text());
        return false;
    }
    if (name.empty()) {
        out = table->defaultPalette();
        return true;
    }
    const Palette* p = table->find(name);
    if (!p) {
        error = "no palette \"" + name + "\" in " + palettesFile() + " (its palettes: " + table->names() + ")";
        return false;
    }
    out = *p;
    return true;
}

// Puts the templates being compiled first, outermost in front, then the paths in more: with a and
// b loading and more holding c, the order is a, b, c.
std::string ContentLibrary::chainTo(const std::vector<std::string>& more) const {
    std::vector<const std::string*> paths;
    for (const Loading& l : loading_) paths.push_back(&l.path);
    for (const std::string& p : more) paths.push_back(&p);
    return pathEnds(paths.size(), [&](std::size_t i) { return *paths[i]; }, " → ", "…");
}

std::shared_ptr<const PrefabDesc> ContentLibrary::templateByPath(const std::string& path,
                                                                 std::vector<DataError>& errors) {
    return templateAt(path, 0, errors);
}

// The above argument counts the object levels already over this template, 0 when it is asked for
// on its own. Checks run from cheap to costly: reference, file, cache, cycle, depth, and only then
// the read and compile. Returns null with at least one error added when a check refuses the
// template.
std::shared_ptr<const PrefabDesc> ContentLibrary::templateAt(const std::string& path, std::size_t above,
                                                             std::vector<DataError>& errors) {
    if (!isSafeRelativePath(path)) {
        errors.push_back({"", "", "", "", "bad template reference \"" + path + "\""});
        return nullptr;
    }
    std::string file;
    for (const auto& dir : searchDirs()) {
        std::string candidate = dir + "/templates/" + path + ".json";
        if (exists(candidate)) {
            file = candidate;
            break;
        }
    }
    if (file.empty()) {
        errors.push_back({"", "", "", "", "no template \"" + path + "\" (looked for templates/" + path + ".json in " + searchedFolders() + ")"});
        return nullptr;
    }
    // The same limit whether the template is read now or was read before from
    // higher up, so what loads does not depend on what loaded first.
    const auto tooDeep = [&](std::vector<std::string> chain) {
        // Kept in the member as well as in the list, so that the loadTemplate callback can pass
        // the message on without wrapping it.
        nestingError_ = nestingMessage(chainTo(chain));
        errors.push_back({file, "", "", "", nestingError_});
        return nullptr;
    };
    // Taken before the read: if the file changes in between, the cache holds the older stamp and
    // the next ask reads the file again.
    const long long stamp = fileStamp(file);
    if (const Cached* c = fresh(templates_, file, stamp)) {
        // The cached height is added to the present position. With a limit of N, a template of
        // height 5 still fits under N-5 levels and is refused under N-4, though its file has not
        // changed.
        if (above + c->prefab->height <= kMaxObjectNesting) return c->prefab;
        std::vector<std::string> chain;
        // Nothing is being compiled below a cached template, so loading_ cannot name what lies
        // under it; the through links supply those paths.
        for (const PrefabDesc* d = c->prefab.get(); d; d = d->through.get()) chain.push_back(d->path);
        return tooDeep(std::move(chain));
    }
    // If a contains b and b contains a, the second ask for a finds its file in loading_ and
    // reports a, b, a. Without this the recursion would go on until the depth limit and be
    // reported as nesting. Files are compared, as they are what is actually open.
    if (std::any_of(loading_.begin(), loading_.end(), [&](const Loading& l) { return l.file == file; })) {
        errors.push_back({file, "", "", "", "template \"" + path + "\" contains itself: " + chainTo({path})});
        return nullptr;
    }
    if (above >= kMaxObjectNesting) return tooDeep({path});
    json doc;
    if (!readJsonFile(file, doc, errors)) return nullptr;
    auto desc = std::make_shared<PrefabDesc>();
    desc->path = path;
    desc->file = file;
    // Must be in place before compiling, because the compile can come back into templateAt() for
    // nested templates, which look here for cycles and for the chain to report.
    loading_.push_back({file, path});
    CompileContext ctx = makeContext(file, errors);
    // Counting starts at the levels above, so the limit applies to the whole hierarchy and not to
    // each template alone.
    ctx.depth = ctx.deepest = above;
    bool ok = compileTemplateJson(doc, ctx, *desc);
    // Popped before the result is looked at, so the returns below leave the stack balanced and
    // tooDeep() does not name this path twice.
    loading_.pop_back();
    if (ctx.tooDeep) return tooDeep({path});
    if (!ok) return nullptr;
    // Relative to the template's own place, so it holds wherever the template is used next:
    // starting under 2 levels and reaching 5 gives a height of 3.
    desc->height = ctx.deepest - above;
    desc->through = ctx.through;
    // The root carries the template's own name, whatever the file says.
    desc->root.name = fs::path(path).filename().string();
    // Only a finished compile is stored. A failed one is tried again at the next ask and so
    // reports its errors again.
    templates_[file] = {nullptr, desc, stamp};
    return desc;
}

// Shares one cached description among loads of the same unchanged file. The scene's name comes
// from the file name, and a failed compile is not cached.
std::shared_ptr<const SceneDesc> ContentLibrary::sceneFromFile(const std::string& file,
                                                               std::vector<DataError>& errors) {
    const long long stamp = fileStamp(file);
    if (const Cached* c = fresh(scenes_, file, stamp)) return c->scene;
    json doc;
    if (!readJsonFile(file, doc, errors)) return nullptr;
    auto desc = std::make_shared<SceneDesc>();
    desc->name = sceneNameOfFile(file);
    desc->file = file;
    CompileContext ctx = makeContext(file, errors);
    if (!compileSceneJson(doc, ctx, *desc)) return nullptr;
    scenes_[file] = {desc, nullptr, stamp};
    return desc;
}

std::shared_ptr<const SceneDesc> ContentLibrary::sceneByName(const std::string& name, std::vector<DataError>& errors) {
    if (buildIndexOf(name) < 0) {
        errors.push_back({"", "", "", "", "scene \"" + name + "\" is not in the build's scene list"});
        return nullptr;
    }
    // Names come from build.json, which refuses slashes and dots.
    return sceneFromFile(contentDir_ + "/scenes/" + name + ".json", errors);
}


// Tells whether a request means the scene started from a file, which has no place in the build
// list and carries index -1. While such a scene "cave" is active, a request for "cave" reloads
// that file even if the build list has a "cave" too. Once a build scene is active, requests go to
// the build list.
bool ContentLibrary::isActiveFileScene(const SceneRequest& request, const Scene* active) const {
    if (sceneFile_.empty()) return false;
    // The first load of a run started with --scene-file.
    if (!active) return request.name.empty() && request.index < 0;
    if (active->buildIndex() >= 0) return false;
    if (!request.name.empty()) return request.name == active->name();
    return request.index == active->buildIndex();
}

// A name takes precedence over an index, so the index is looked at only when the name is empty. A
// refusal is logged here, and the caller just gets false.
bool ContentLibrary::accepts(const SceneRequest& request, const Scene* active) const {
    if (isActiveFileScene(request, active)) return true;
    if (!request.name.empty()) {
        if (buildIndexOf(request.name) >= 0) return true;
        Log::error("Scene '" + request.name +
                   "' couldn't be loaded because it is not in the build's scene list (content/build.json)");
        return false;
    }
    if (request.index >= 0 && request.index < static_cast<int>(buildScenes_.size())) return true;
    Log::error("Scene with build index " + std::to_string(request.index) +
               " couldn't be loaded because it is not in the build's scene list (content/build.json)");
    return false;
}

// Expects a request that accepts() lets through: an index outside the list would make at() throw.
// Returns null after logging the errors if the description cannot be loaded; prepared_ is then
// left as it was.
std::unique_ptr<Scene> ContentLibrary::prepare(Engine& engine, const SceneRequest& request, const Scene* active) {
    std::vector<DataError> errors;
    std::shared_ptr<const SceneDesc> desc;
    int index = -1;
    if (isActiveFileScene(request, active)) {
        desc = sceneFromFile(sceneFile_, errors);
    } else {
        std::string name = request.name.empty() ? buildScenes_.at(static_cast<std::size_t>(request.index)) : request.name;
        // Looked up from the name for both kinds of request. As names are unique in the list, a
        // request for index 2 gets 2 back.
        index = buildIndexOf(name);
        desc = sceneByName(name, errors);
    }
    if (!desc) {
        for (const auto& e : errors) Log::error(e.text());
        return nullptr;
    }
    // Holds the description between the two halves of a load; the scene made here has its name,
    // index and palette but no objects until populate().
    prepared_ = desc;
    auto scene = std::make_unique<Scene>(engine, desc->name, index);
    scene->setPalette(desc->palette);
    return scene;
}

void ContentLibrary::populate(Scene& scene) {
    // Taken out of the member, so one prepare() serves one populate(), and a call with nothing
    // prepared does nothing.
    std::shared_ptr<const SceneDesc> desc = std::move(prepared_);
    prepared_.reset();
    if (!desc) return;
    // Step and gravity are set before any object is built or woken, so wake-up steps already read
    // the scene's values. A scene that does not name one leaves the current value alone.
    if (desc->step) Time::setFixedDeltaTime(*desc->step);
    if (desc->gravity) WorldSettings::setGravity(*desc->gravity);
    std::vector<SceneObject*> roots =
        buildObjects(scene, desc->roots.data(), desc->roots.size(), desc->objectCount, nullptr);
    // Introduced together after all of them are built, so a wake-up step can find objects from any
    // part of the scene.
    scene.introduce(roots);
}

namespace {
std::vector<std::pair<std::string, ContentValidators::Check>>& validators() {
    // Created on first use, so a check can be registered from another file's static initialiser
    // whatever order those run in.
    static std::vector<std::pair<std::string, ContentValidators::Check>> v;
    return v;
}
}  // namespace

void ContentValidators::add(std::string name, Check check) {
    // Registering a name again replaces its check in place, so it keeps its position and does not
    // run twice.
    for (auto& [n, c] : validators())
        if (n == name) {
            c = std::move(check);
            return;
        }
    validators().emplace_back(std::move(name), std::move(check));
}

const std::vector<std::pair<std::string, ContentValidators::Check>>& ContentValidators::all() { return validators(); }

// Lists references in the form templateByPath() takes: "templates/ui/button.json" in the content
// folder becomes "ui/button", with forward slashes on every platform. A missing folder gives an
// empty list.
std::vector<std::string> ContentLibrary::templatePaths() const {
    std::vector<std::string> paths;
    const fs::path dir = fs::path(contentDir_) / "templates";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(fs::relative(entry.path(), dir).replace_extension().generic_string());
    // Directory iteration has no set order, so sorting keeps validation reports the same from run
    // to run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Goes through the same loading functions and caches as a real load and carries on past failures,
// so one run reports problems from the whole content folder. An empty result means nothing was
// found.
std::vector<DataError> ContentLibrary::validateAll() {
    std::vector<DataError> errors;
    palettes(errors);
    icons(errors);
    for (const auto& name : buildScenes_) {
        std::vector<DataError> e;
        const std::string file = contentDir_ + "/scenes/" + name + ".json";
        if (!exists(file))
            errors.push_back({file, "", "", "", "scene \"" + name + "\" of the build list has no file"});
        else if (!sceneFromFile(file, e))
            errors.insert(errors.end(), e.begin(), e.end());
    }
    // Scene files that the build list does not name are content nobody can reach.
    const fs::path scenesDir = fs::path(contentDir_) / "scenes";
    std::error_code ec;
    if (fs::is_directory(scenesDir, ec))
        for (const auto& entry : fs::directory_iterator(scenesDir, ec))
            if (entry.path().extension() == ".json" && buildIndexOf(entry.path().stem().string()) < 0)
                errors.push_back({entry.path().string(), "", "", "", "scene file is not in the build's scene list"});
    for (const auto& path : templatePaths()) {
        std::vector<DataError> e;
        if (!templateByPath(path, e)) errors.insert(errors.end(), e.begin(), e.end());
    }
    // Registered checks come last and add to the same list, after the scenes and templates have
    // been tried.
    for (const auto& [name, check] : ContentValidators::all()) check(*this, errors);
    return errors;
}

}  // namespace mh
