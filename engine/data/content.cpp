#include "engine/data/content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/files.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world_settings.h"
#include "engine/data/registry.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace mh {

namespace {

constexpr int kFormat = 1;


// A tree being compiled, flattened in scene-data order, for reference paths.
struct FlatNode {
    const ObjectDesc* desc;
    int parent;
};

void flatten(const ObjectDesc& d, int parent, std::vector<FlatNode>& out) {
    int me = static_cast<int>(out.size());
    out.push_back({&d, parent});
    for (const auto& c : d.children) flatten(c, me, out);
}

// Resolves "A/B" among nodes: from the virtual scene root (parentOfTop = -1
// for top-level objects) or from a template root (index 0, "" is the root).
int resolvePath(const std::vector<FlatNode>& nodes, const std::string& path, bool fromTemplateRoot) {
    int at = fromTemplateRoot ? 0 : -1;
    if (path.empty()) return fromTemplateRoot ? 0 : -2;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int found = -2;
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].parent == at && nodes[i].desc->name == part) {
                found = static_cast<int>(i);
                break;
            }
        if (found < 0) return -2;
        at = found;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

std::string nameOfType(std::type_index t, const std::string& fallback) {
    if (const TypeDesc* d = TypeRegistry::instance().find(t)) return d->name;
    return fallback;
}

bool checkRefs(CompileContext& ctx, const std::vector<FlatNode>& nodes, bool fromTemplateRoot) {
    bool ok = true;
    for (auto& r : ctx.refs) {
        int index = resolvePath(nodes, r.path, fromTemplateRoot);
        if (index < 0) {
            DataError e = r.where;
            e.message = "no object at path \"" + r.path + "\"" +
                        (fromTemplateRoot ? " (paths start below the template root)" : "");
            ctx.errors->push_back(e);
            ok = false;
            continue;
        }
        if (r.component != typeid(void)) {
            bool has = false;
            for (const auto& c : nodes[static_cast<std::size_t>(index)].desc->components)
                if (c.type->type == r.component || c.type->isA(r.component)) has = true;
            if (!has) {
                DataError e = r.where;
                e.message = "object \"" + r.path + "\" has no " + nameOfType(r.component, r.componentName) +
                            " component";
                ctx.errors->push_back(e);
                ok = false;
                continue;
            }
        }
        *r.target = index;
    }
    ctx.refs.clear();
    return ok;
}

std::string nestingMessage(const std::string& chain) {
    return "nested deeper than " + std::to_string(kMaxObjectNesting) +
           " levels of objects through templates (the limit)" + (chain.empty() ? "" : ": " + chain);
}

// One level deeper while an object and its children are read.
class Generation {
public:
    explicit Generation(CompileContext& ctx) : ctx_(ctx) {
        if (++ctx_.depth > ctx_.deepest) {
            ctx_.deepest = ctx_.depth;
            ctx_.through.reset();  // the deepest object is now this file's own
        }
    }
    ~Generation() { --ctx_.depth; }
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;

private:
    CompileContext& ctx_;
};

bool compileComponent(const json& j, CompileContext& ctx, ComponentDesc& out) {
    ctx.component.clear();
    ctx.field.clear();
    if (!j.is_object()) return ctx.error("a component must be an object, got " + jsonKind(j));
    auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        ctx.field = "type";
        return ctx.error("every component needs a \"type\" string");
    }
    ctx.component = type->get<std::string>();
    out.type = TypeRegistry::instance().find(ctx.component);
    if (!out.type) {
        ctx.field = "type";
        return ctx.error("unknown component type \"" + ctx.component + "\"");
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        ctx.field = key;
        if (key == "type") continue;
        if (key == "enabled") {
            if (!it->is_boolean())
                ok = ctx.error("expected true or false, got " + jsonKind(*it));
            else
                out.enabled = it->get<bool>();
        } else if (key == "fields") {
            if (!it->is_object()) {
                ok = ctx.error("expected an object of field values, got " + jsonKind(*it));
                continue;
            }
            out.values = std::make_shared<const json>(*it);
            for (auto f = it->begin(); f != it->end(); ++f) {
                ctx.field = f.key();
                const FieldDesc* fd = out.type->field(f.key());
                if (!fd) {
                    ok = ctx.error("no field \"" + f.key() + "\" on " + out.type->name);
                    continue;
                }
                FieldApplier applier;
                if (fd->compile(*f, ctx, applier))
                    out.fields.push_back(std::move(applier));
                else
                    ok = false;
            }
        } else {
            ok = ctx.error("unknown key \"" + key + "\" (a component has type, enabled, fields)");
        }
    }
    ctx.component.clear();
    ctx.field.clear();
    return ok;
}

bool compileObject(const json& j, CompileContext& ctx, ObjectDesc& out, const std::string& parentPath,
                   std::size_t& count) {
    ctx.component.clear();
    ctx.field.clear();
    ctx.object = parentPath.empty() ? "(unnamed)" : parentPath + "/(unnamed)";
    if (!j.is_object()) return ctx.error("an object must be a JSON object, got " + jsonKind(j));
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) {
        ctx.field = "name";
        return ctx.error("every object needs a \"name\" string");
    }
    out.name = name->get<std::string>();
    const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    ctx.object = path;
    if (ctx.depth >= kMaxObjectNesting) {
        ctx.tooDeep = true;
        return ctx.error(nestingMessage(""));
    }
    Generation generation(ctx);
    ++count;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        ctx.object = path;
        ctx.component.clear();
        ctx.field = key;
        if (key == "name") continue;
        if (key == "tag") {
            if (!it->is_string())
                ok = ctx.error("expected a string, got " + jsonKind(*it));
            else
                out.tag = it->get<std::string>();
        } else if (key == "layer") {
            if (it->is_string()) {
                int layer = Layers::index(it->get<std::string>());
                if (layer < 0)
                    ok = ctx.error("unknown layer \"" + it->get<std::string>() + "\"");
                else
                    out.layer = layer;
            } else if (int layer = 0; wholeNumberIn(*it, 0, 31, layer)) {
                out.layer = layer;
            } else {
                ok = ctx.error("expected a layer name or a number 0-31, got " + jsonKind(*it));
            }
        } else if (key == "active") {
            if (!it->is_boolean())
                ok = ctx.error("expected true or false, got " + jsonKind(*it));
            else
                out.active = it->get<bool>();
        } else if (key == "position" || key == "rotation" || key == "scale") {
            float v[3];
            if (!readFloats(*it, ctx, v, 3, 3, "[x, y, z]")) {
                ok = false;
                continue;
            }
            if (key == "position")
                out.position = {v[0], v[1], v[2]};
            else if (key == "rotation")
                out.rotation = Quat::fromEuler(v[0], v[1], v[2]);
            else
                out.scale = {v[0], v[1], v[2]};
        } else if (key == "components") {
            if (!it->is_array()) {
                ok = ctx.error("expected a list of components, got " + jsonKind(*it));
                continue;
            }
            out.components.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                ctx.object = path;
                ok = compileComponent((*it)[i], ctx, out.components[i]) && ok;
            }
            // A failed component keeps its slot empty; drop those.
            std::erase_if(out.components, [](const ComponentDesc& c) { return c.type == nullptr; });
        } else if (key == "children") {
            if (!it->is_array()) {
                ok = ctx.error("expected a list of objects, got " + jsonKind(*it));
                continue;
            }
            out.children.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                ok = compileObject((*it)[i], ctx, out.children[i], path, count) && ok;
        } else {
            ok = ctx.error("unknown key \"" + key +
                           "\" (an object has name, tag, layer, active, position, rotation, scale, components, "
                           "children)");
        }
    }
    return ok;
}

bool checkFormat(const json& doc, CompileContext& ctx) {
    ctx.object.clear();
    ctx.component.clear();
    ctx.field = "format";
    if (!doc.is_object()) return ctx.error("the file must hold a JSON object");
    auto f = doc.find("format");
    if (f == doc.end()) return ctx.error("missing \"format\": 1");
    if (int format = 0; !wholeNumberIn(*f, kFormat, kFormat, format))
        return ctx.error("unsupported format " + f->dump() + " (this build reads format 1)");
    return true;
}

void collectBuilt(const ObjectDesc& d, SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    const auto& kids = o->transform().children();
    for (std::size_t i = 0; i < d.children.size(); ++i) collectBuilt(d.children[i], kids[i], out);
}

SceneObject* buildOne(Scene& scene, const ObjectDesc& d, SceneObject* parent) {
    SceneObject* o = scene.buildObject(d.name, parent);
    o->setTag(d.tag);
    o->setLayer(d.layer);
    o->setActive(d.active);
    Transform& t = o->transform();
    t.setLocalPosition(d.position);
    t.setLocalRotation(d.rotation);
    t.setLocalScale(d.scale);
    for (const ComponentDesc& c : d.components) {
        std::unique_ptr<Component> comp = c.type->create();
        comp->setEnabled(c.enabled);
        o->addComponentOwned(std::move(comp));
    }
    for (const ObjectDesc& child : d.children) buildOne(scene, child, o);
    return o;
}

void applyFields(const ObjectDesc& d, std::vector<SceneObject*>::const_iterator& at, const ApplyContext& ctx) {
    SceneObject* o = *at++;
    const auto& comps = o->components();
    for (std::size_t i = 0; i < d.components.size(); ++i)
        for (const FieldApplier& f : d.components[i].fields) f(*comps[i], ctx);
    for (const ObjectDesc& child : d.children) applyFields(child, at, ctx);
}

}  // namespace

bool compileSceneJson(const json& doc, CompileContext& ctx, SceneDesc& out) {
    if (!checkFormat(doc, ctx)) return false;
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ctx.object.clear();
        ctx.component.clear();
        ctx.field = it.key();
        if (it.key() == "format") continue;
        if (it.key() == "physics") {
            if (!it->is_object()) {
                ok = ctx.error("expected an object with gravity and step");
                continue;
            }
            for (auto p = it->begin(); p != it->end(); ++p) {
                ctx.field = "physics." + p.key();
                if (p.key() == "gravity") {
                    float v[3];
                    if (readFloats(*p, ctx, v, 3, 3, "[x, y, z]"))
                        out.gravity = Vec3{v[0], v[1], v[2]};
                    else
                        ok = false;
                } else if (p.key() == "step") {
                    if (!p->is_number() || p->get<double>() <= 0 || p->get<double>() > 1)
                        ok = ctx.error("expected seconds per physics step, above 0 and at most 1");
                    else
                        out.step = p->get<float>();
                } else {
                    ok = ctx.error("unknown key (physics has gravity and step)");
                }
            }
        } else if (it.key() == "objects") {
            if (!it->is_array()) {
                ok = ctx.error("expected a list of objects, got " + jsonKind(*it));
                continue;
            }
            out.roots.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i)
                ok = compileObject((*it)[i], ctx, out.roots[i], "", out.objectCount) && ok;
        } else {
            ok = ctx.error("unknown key (a scene has format, physics, objects)");
        }
    }
    std::vector<FlatNode> nodes;
    for (const auto& r : out.roots) flatten(r, -1, nodes);
    return checkRefs(ctx, nodes, false) && ok;
}

bool compileTemplateJson(const json& doc, CompileContext& ctx, PrefabDesc& out) {
    if (!checkFormat(doc, ctx)) return false;
    bool ok = true;
    bool hasRoot = false;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ctx.object.clear();
        ctx.component.clear();
        ctx.field = it.key();
        if (it.key() == "format") continue;
        if (it.key() == "root") {
            hasRoot = true;
            ok = compileObject(*it, ctx, out.root, "", out.objectCount) && ok;
        } else {
            ok = ctx.error("unknown key (a template has format and root)");
        }
    }
    if (!hasRoot) {
        ctx.object.clear();
        ctx.field = "root";
        return ctx.error("missing \"root\" object");
    }
    std::vector<FlatNode> nodes;
    flatten(out.root, -1, nodes);
    return checkRefs(ctx, nodes, true) && ok;
}

std::vector<SceneObject*> buildObjects(Scene& scene, const ObjectDesc* roots, std::size_t rootCount,
                                       std::size_t objectCount, SceneObject* parent) {
    std::vector<SceneObject*> built;
    std::vector<SceneObject*> all;
    built.reserve(rootCount);
    all.reserve(objectCount);
    for (std::size_t i = 0; i < rootCount; ++i) {
        SceneObject* o = buildOne(scene, roots[i], parent);
        built.push_back(o);
        collectBuilt(roots[i], o, all);
    }
    ApplyContext ctx{&all};
    auto at = std::cbegin(all);
    for (std::size_t i = 0; i < rootCount; ++i) applyFields(roots[i], at, ctx);
    return built;
}

SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent) {
    if (!t.valid()) {
        Log::error("instantiate: the template is empty");
        return nullptr;
    }
    Scene& scene = Engine::current().scene();
    const PrefabDesc& d = *t.desc();
    SceneObject* root = buildObjects(scene, &d.root, 1, d.objectCount, parent).front();
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    scene.introduce(std::vector<SceneObject*>{root});
    return root;
}

SceneObject* instantiate(const Template& t, SceneObject* parent) {
    Vec3 p = parent ? parent->transform().position() : Vec3::zero();
    Quat r = parent ? parent->transform().rotation() : Quat::identity();
    return instantiate(t, p, r, parent);
}

const std::string& Template::path() const {
    static const std::string none;
    return desc_ ? desc_->path : none;
}

const std::string& Template::name() const {
    static const std::string none;
    return desc_ ? desc_->root.name : none;
}

bool FieldTraits<Template>::compile(const json& j, CompileContext& ctx, Compiled<Template>& out) {
    if (j.is_null()) {
        out = [](Template& f, const ApplyContext&) { f = Template(); };
        return true;
    }
    auto t = j.is_object() ? j.find("template") : j.end();
    if (!j.is_object() || t == j.end() || !t->is_string() || j.size() != 1)
        return ctx.error("expected {\"template\": \"path/under/templates\"} or null, got " + j.dump());
    if (!ctx.loadTemplate) return ctx.error("templates cannot be used here");
    std::string error;
    auto desc = ctx.loadTemplate(t->get<std::string>(), ctx.depth, error);
    if (!desc) return ctx.error(error);
    if (ctx.depth + desc->height > ctx.deepest) {
        ctx.deepest = ctx.depth + desc->height;
        ctx.through = desc;
    }
    Template value(desc);
    out = [value](Template& f, const ApplyContext&) { f = value; };
    return true;
}

// ---------------------------------------------------------------------------

ContentLibrary::ContentLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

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
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "scenes" && it.key() != "layers") {
                error = file + ": field '" + it.key() + "': unknown key (the build list has scenes and layers)";
                return false;
            }
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (scenes == doc.end() || !scenes->is_array() || scenes->empty()) {
        error = file + ": field 'scenes': expected a non-empty list of scene names";
        return false;
    }
    buildScenes_.clear();
    std::map<std::string, std::size_t> seen;  // name to its first index
    for (const auto& s : *scenes) {
        if (!s.is_string() || s.get<std::string>().empty() ||
            s.get<std::string>().find_first_of("/\\.") != std::string::npos) {
            error = file + ": field 'scenes': expected plain scene names, got " + s.dump();
            return false;
        }
        // A second entry would be a build index that no load by name reaches.
        if (auto [first, fresh] = seen.try_emplace(s.get<std::string>(), buildScenes_.size()); !fresh) {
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
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            int layer = 0;
            if (!wholeNumberIn(*it, 0, 31, layer)) {
                error = file + ": field 'layers." + it.key() + "': expected a number 0-31, got " + it->dump();
                return false;
            }
            Layers::define(it.key(), layer);
        }
    }
    return true;
}

int ContentLibrary::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i] == name) return static_cast<int>(i);
    return -1;
}

void ContentLibrary::setSceneFile(std::string path) { sceneFile_ = std::move(path); }

std::string ContentLibrary::sceneNameOfFile(const std::string& path) { return fs::path(path).stem().string(); }

std::string ContentLibrary::sceneFileFolder() const {
    if (sceneFile_.empty()) return {};
    const fs::path folder = fs::path(sceneFile_).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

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

CompileContext ContentLibrary::makeContext(const std::string& file, std::vector<DataError>& errors) {
    CompileContext ctx;
    ctx.file = file;
    ctx.errors = &errors;
    ctx.loadTemplate = [this](const std::string& path, std::size_t above,
                              std::string& error) -> std::shared_ptr<const PrefabDesc> {
        std::vector<DataError> inner;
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
            for (std::size_t i = 1; i < inner.size(); ++i) error += "; " + inner[i].text();
        }
        return d;
    };
    ctx.checkClip = [this](const std::string& ref, std::string& error) { return findClip(ref, error); };
    return ctx;
}

std::string ContentLibrary::chainTo(const std::vector<std::string>& more) const {
    std::vector<const std::string*> paths;
    for (const Loading& l : loading_) paths.push_back(&l.path);
    for (const std::string& p : more) paths.push_back(&p);
    std::string out;
    const std::size_t n = paths.size(), ends = 4;
    for (std::size_t i = 0; i < n; ++i) {
        if (n > 2 * ends && i == ends) {
            out += " → …";
            i = n - ends - 1;
            continue;
        }
        out += (out.empty() ? "" : " → ") + *paths[i];
    }
    return out;
}

std::shared_ptr<const PrefabDesc> ContentLibrary::templateByPath(const std::string& path,
                                                                 std::vector<DataError>& errors) {
    return templateAt(path, 0, errors);
}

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
        nestingError_ = nestingMessage(chainTo(chain));
        errors.push_back({file, "", "", "", nestingError_});
        return nullptr;
    };
    const long long stamp = fileStamp(file);
    if (const Cached* c = fresh(templates_, file, stamp)) {
        if (above + c->prefab->height <= kMaxObjectNesting) return c->prefab;
        std::vector<std::string> chain;
        for (const PrefabDesc* d = c->prefab.get(); d; d = d->through.get()) chain.push_back(d->path);
        return tooDeep(std::move(chain));
    }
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
    loading_.push_back({file, path});
    CompileContext ctx = makeContext(file, errors);
    ctx.depth = ctx.deepest = above;
    bool ok = compileTemplateJson(doc, ctx, *desc);
    loading_.pop_back();
    if (ctx.tooDeep) return tooDeep({path});
    if (!ok) return nullptr;
    desc->height = ctx.deepest - above;
    desc->through = ctx.through;
    // The root carries the template's own name, whatever the file says.
    desc->root.name = fs::path(path).filename().string();
    templates_[file] = {nullptr, desc, stamp};
    return desc;
}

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


bool ContentLibrary::isActiveFileScene(const SceneRequest& request, const Scene* active) const {
    if (sceneFile_.empty()) return false;
    // The first load of a run started with --scene-file.
    if (!active) return request.name.empty() && request.index < 0;
    if (active->buildIndex() >= 0) return false;
    if (!request.name.empty()) return request.name == active->name();
    return request.index == active->buildIndex();
}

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

std::unique_ptr<Scene> ContentLibrary::prepare(Engine& engine, const SceneRequest& request, const Scene* active) {
    std::vector<DataError> errors;
    std::shared_ptr<const SceneDesc> desc;
    int index = -1;
    if (isActiveFileScene(request, active)) {
        desc = sceneFromFile(sceneFile_, errors);
    } else {
        std::string name = request.name.empty() ? buildScenes_.at(static_cast<std::size_t>(request.index)) : request.name;
        index = buildIndexOf(name);
        desc = sceneByName(name, errors);
    }
    if (!desc) {
        for (const auto& e : errors) Log::error(e.text());
        return nullptr;
    }
    prepared_ = desc;
    return std::make_unique<Scene>(engine, desc->name, index);
}

void ContentLibrary::populate(Scene& scene) {
    std::shared_ptr<const SceneDesc> desc = std::move(prepared_);
    prepared_.reset();
    if (!desc) return;
    if (desc->step) Time::setFixedDeltaTime(*desc->step);
    if (desc->gravity) WorldSettings::setGravity(*desc->gravity);
    std::vector<SceneObject*> roots =
        buildObjects(scene, desc->roots.data(), desc->roots.size(), desc->objectCount, nullptr);
    scene.introduce(roots);
}

}  // namespace mh

namespace mh {

namespace {
std::vector<std::pair<std::string, ContentValidators::Check>>& validators() {
    static std::vector<std::pair<std::string, ContentValidators::Check>> v;
    return v;
}
}  // namespace

void ContentValidators::add(std::string name, Check check) {
    for (auto& [n, c] : validators())
        if (n == name) {
            c = std::move(check);
            return;
        }
    validators().emplace_back(std::move(name), std::move(check));
}

const std::vector<std::pair<std::string, ContentValidators::Check>>& ContentValidators::all() { return validators(); }

std::vector<std::string> ContentLibrary::templatePaths() const {
    std::vector<std::string> paths;
    const fs::path dir = fs::path(contentDir_) / "templates";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return paths;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(fs::relative(entry.path(), dir).replace_extension().generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<DataError> ContentLibrary::validateAll() {
    std::vector<DataError> errors;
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
    for (const auto& [name, check] : ContentValidators::all()) check(*this, errors);
    return errors;
}

}  // namespace mh
