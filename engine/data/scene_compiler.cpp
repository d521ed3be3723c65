// Scene data to descriptions: objects, components and fields checked with
// file, object, component and field named in every error, and the
// descriptions turned into live objects.
#include "engine/data/scene_compiler.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/data/registry.h"

using nlohmann::json;

namespace mh {

namespace {

// checkFormat uses this as both the lowest and the highest value, so exactly this number passes.
// The format messages spell the number out and must change with it.
constexpr int kFormat = 1;
// The error text for a bad step repeats this bound as 0.0001.
constexpr double kMinPhysicsStep = 1e-4;

// A tree being compiled, flattened in scene-data order, for reference paths.
struct FlatNode {
    // Points into the description tree, so the tree must not be resized or moved while the nodes
    // are in use; the callers flatten only once it is complete.
    const ObjectDesc* desc;
    // Index of the parent in the same list, -1 for a top-level object.
    int parent;
};

// Lists a parent before its children, each subtree in full before the next. A with children B and
// D, and C under B, gives A 0, B 1, C 2, D 3 with parents -1, 0, 1, 0. collectBuilt walks live
// objects in the same order, which is what lets an index found here pick the right object later;
// change both or neither.
void flatten(const ObjectDesc& d, int parent, std::vector<FlatNode>& out) {
    int me = static_cast<int>(out.size());
    out.push_back({&d, parent});
    for (const auto& c : d.children) flatten(c, me, out);
}

// Resolves "A/B" among nodes: from the virtual scene root (parentOfTop = -1
// for top-level objects) or from a template root (index 0, "" is the root).
int resolvePath(const std::vector<FlatNode>& nodes, const std::string& path, bool fromTemplateRoot) {
    // at is the object whose children are searched next. Failure is -2, because -1 already stands
    // for the scene's virtual root. In a template A with B under it and C under B, "B/C" starts at
    // 0, finds B at 1 and then C at 2.
    int at = fromTemplateRoot ? 0 : -1;
    if (path.empty()) return fromTemplateRoot ? 0 : -2;
    std::size_t start = 0;
    // The bound includes the end of the text so that "A/" yields a last, empty part; no valid
    // object has an empty name, so such a path is refused and not read as "A".
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int found = -2;
        // Among siblings of one name the first in the data wins, and the others cannot be reached
        // by path.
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

// A reference may ask for a class that was never registered, such as a bare base class; the
// fallback then names it in the message.
std::string nameOfType(std::type_index t, const std::string& fallback) {
    if (const TypeDesc* d = TypeRegistry::instance().find(t)) return d->name;
    return fallback;
}

// Settles the references gathered while fields were compiled. It has to wait for the whole tree,
// since a path may name an object that comes later in the data. What it stores is a position in
// the flattened order, not a pointer, so one description can be built many times.
bool checkRefs(CompileContext& ctx, const std::vector<FlatNode>& nodes, bool fromTemplateRoot) {
    bool ok = true;
    for (auto& r : ctx.refs) {
        int index = resolvePath(nodes, r.path, fromTemplateRoot);
        if (index < 0) {
            // The place was recorded when the field was read; the context's own object and field
            // have moved on since.
            DataError e = r.where;
            e.message = "no object at path \"" + r.path + "\"" +
                        (fromTemplateRoot ? " (paths start below the template root)" : "");
            ctx.errors->push_back(e);
            ok = false;
            continue;
        }
        // typeid(void) marks a reference to the object itself, which needs no component.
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
    // Emptied so that these references cannot be resolved again against another tree.
    ctx.refs.clear();
    return ok;
}

// One level deeper while an object and its children are read.
class Generation {
public:
    // depth counts the objects now open and deepest keeps the highest depth seen: an object with a
    // child and a grandchild goes 1, 2, 3 and back to 0, leaving deepest at 3.
    explicit Generation(CompileContext& ctx) : ctx_(ctx) {
        if (++ctx_.depth > ctx_.deepest) {
            ctx_.deepest = ctx_.depth;
            ctx_.through.reset();  // the deepest object is now this file's own
        }
    }
    // Done in the destructor so that depth is restored on every way out of compileObject.
    ~Generation() { --ctx_.depth; }
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;

private:
    CompileContext& ctx_;
};

// The outcome has two grades. Without a known type, out.type stays null and compileObject drops
// the slot; with one, a bad field only makes the result false, and the component still takes part
// in the checks between components.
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
            // Keeps the whole "fields" object as written, before its values are checked; the const
            // shared pointer lets copies of the description share it.
            out.values = std::make_shared<const json>(*it);
            for (auto f = it->begin(); f != it->end(); ++f) {
                ctx.field = f.key();
                const FieldDesc* fd = out.type->field(f.key());
                if (!fd) {
                    ok = ctx.error("no field \"" + f.key() + "\" on " + out.type->name);
                    continue;
                }
                // The field's check turns the JSON into a function that sets the member, so
                // building an object later parses nothing.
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
    // Skipped after an error, since a refused field would leave its default in the probe and a
    // rule could then complain about a value nobody wrote.
    if (ok && !out.type->rules.empty()) {
        // The rules see the component the data builds: a probe made from
        // the type's defaults with the given values applied.
        std::unique_ptr<Component> probe = out.type->create();
        // There is no object list at this point, so a rule cannot judge what a reference points
        // to.
        const ApplyContext none{};
        for (const FieldApplier& f : out.fields) f(*probe, none);
        for (const TypeDesc::Rule& rule : out.type->rules)
            if (std::string why = rule.check(*probe); !why.empty()) {
                ctx.field = rule.field;
                ok = ctx.error(why);
            }
    }
    ctx.component.clear();
    ctx.field.clear();
    return ok;
}

// Reads one object and, by recursion, its children. count runs over the whole tree and takes in
// each object that has a usable name and is within the nesting limit; buildObjects uses it to
// reserve space.
bool compileObject(const json& j, CompileContext& ctx, ObjectDesc& out, const std::string& parentPath,
                   std::size_t& count) {
    ctx.component.clear();
    ctx.field.clear();
    // Stands in for the path until the name is read: an unnamed child of "A/B" is reported as
    // "A/B/(unnamed)".
    ctx.object = parentPath.empty() ? "(unnamed)" : parentPath + "/(unnamed)";
    if (!j.is_object()) return ctx.error("an object must be a JSON object, got " + jsonKind(j));
    auto name = j.find("name");
    if (name == j.end() || !name->is_string()) {
        ctx.field = "name";
        return ctx.error("every object needs a \"name\" string");
    }
    out.name = name->get<std::string>();
    // A path ("A/B") reaches an object by its names: an empty name, a "/" or
    // a NUL in one would make objects no path can name.
    if (out.name.empty() || out.name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        ctx.field = "name";
        return ctx.error("an object's name must be non-empty, with no \"/\" and no NUL, got " + name->dump());
    }
    const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    ctx.object = path;
    // depth is still the number of ancestors here, so this refuses the first object past the limit
    // and reads none of its children, which bounds the recursion. tooDeep tells this failure from
    // others. The test must come before Generation raises the depth.
    if (ctx.depth >= kMaxObjectNesting) {
        ctx.tooDeep = true;
        return ctx.error(nestingMessage(""));
    }
    Generation generation(ctx);
    ++count;
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        // Set anew for each key, because reading components or children leaves the context
        // pointing at something deeper.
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
                // A negative index means no layer has that name.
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
            // The two threes are the least and the most numbers accepted, so all of v is filled on
            // success.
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
            // Sized beforehand so that slot i belongs to entry i of the list while it is read.
            out.components.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                ctx.object = path;
                // The call stands left of the && so that the components after a bad one are still
                // checked; the loops over children and roots do the same.
                ok = compileComponent((*it)[i], ctx, out.components[i]) && ok;
            }
            // A failed component keeps its slot empty; drop those.
            std::erase_if(out.components, [](const ComponentDesc& c) { return c.type == nullptr; });
            // Runs after the empty slots are gone, as it dereferences each type. Each component is
            // compared with those before it and reported once at most: three of a type that allows
            // one give two errors.
            for (std::size_t i = 0; i < out.components.size(); ++i)
                for (std::size_t k = 0; k < i; ++k)
                    if (out.components[i].type == out.components[k].type && out.components[i].type->onePerObject) {
                        ctx.component = out.components[i].type->name;
                        ctx.field.clear();
                        ok = ctx.error("a second " + ctx.component + " on one object (it takes one)");
                        break;
                    }
            // It is enough for one of two types to exclude the other, whatever their order on the
            // object; if both do, both errors are reported.
            for (const ComponentDesc& c : out.components)
                for (const TypeDesc::Exclusion& x : c.type->notWith)
                    if (std::any_of(out.components.begin(), out.components.end(),
                                    [&](const ComponentDesc& o) { return o.type->name == x.type; })) {
                        ctx.component = c.type->name;
                        ctx.field.clear();
                        ok = ctx.error("a " + c.type->name + " and a " + x.type + " on one object: " + x.why);
                    }
        } else if (key == "children") {
            if (!it->is_array()) {
                ok = ctx.error("expected a list of objects, got " + jsonKind(*it));
                continue;
            }
            // All slots exist before the recursion, so the reference passed down for one child is
            // not moved by the next.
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

// The palette named `name` (empty: the look of a scene that names none).
bool resolvePalette(const std::string& name, CompileContext& ctx, Palette& out) {
    // With no palette lookup set, a scene that names no palette passes and keeps the palette it
    // has; naming one is an error.
    if (!ctx.findPalette) return name.empty() || ctx.error("palettes cannot be used here");
    std::string error;
    return ctx.findPalette(name, out, error) || ctx.error(error);
}

// "look": {"palette": NAME}, the palette of content/palettes.json that dresses
// what the scene's data leaves unstyled.
bool compileLook(const json& j, CompileContext& ctx, SceneDesc& out) {
    if (!j.is_object()) return ctx.error("expected {\"palette\": NAME}, got " + jsonKind(j));
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = "look." + it.key();
        if (it.key() != "palette")
            ok = ctx.error("unknown key (look has palette)");
        else if (!it->is_string() || it->get<std::string>().empty())
            ok = ctx.error("expected the name of a palette, got " + jsonKind(*it));
        else
            ok = resolvePalette(it->get<std::string>(), ctx, out.palette) && ok;
    }
    // An empty "look" object is an error, unlike leaving "look" out, which compileSceneJson
    // accepts.
    if (!j.contains("palette")) {
        ctx.field = "look.palette";
        return ctx.error("missing: the name of a palette");
    }
    return ok;
}

// Lists the built objects in the order flatten gave their descriptions. Children are paired by
// position, which relies on buildOne having created them in the description's order under a new
// parent.
void collectBuilt(const ObjectDesc& d, SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    const auto& kids = o->transform().children();
    for (std::size_t i = 0; i < d.children.size(); ++i) collectBuilt(d.children[i], kids[i], out);
}

// Makes an object with its components and children but sets no fields: a field may refer to an
// object that is not built yet, so values wait for applyFields.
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
        // Set before the component joins the object, so it is never attached in the wrong state.
        comp->setEnabled(c.enabled);
        o->addComponentOwned(std::move(comp));
    }
    for (const ObjectDesc& child : d.children) buildOne(scene, child, o);
    return o;
}

// Walks the descriptions in the order of the object list. The iterator is passed by reference so
// that a child's subtree moves it on for the next sibling; a copy would give siblings the same
// objects.
void applyFields(const ObjectDesc& d, std::vector<SceneObject*>::const_iterator& at, const ApplyContext& ctx) {
    SceneObject* o = *at++;
    const auto& comps = o->components();
    // Component i of the object must be the one made from description i, because an applier casts
    // to its own type without a check. buildOne adds them in this order.
    for (std::size_t i = 0; i < d.components.size(); ++i)
        for (const FieldApplier& f : d.components[i].fields) f(*comps[i], ctx);
    for (const ObjectDesc& child : d.children) applyFields(child, at, ctx);
}

}  // namespace

bool checkFormat(const json& doc, CompileContext& ctx) {
    // These errors belong to the file, so no object or component from earlier reading may show in
    // them.
    ctx.object.clear();
    ctx.component.clear();
    ctx.field = "format";
    if (!doc.is_object()) return ctx.error("the file must hold a JSON object");
    auto f = doc.find("format");
    if (f == doc.end()) return ctx.error("missing \"format\": 1");
    // The parsed value is not needed; the variable is there to receive it.
    if (int format = 0; !wholeNumberIn(*f, kFormat, kFormat, format))
        return ctx.error("unsupported format " + f->dump() + " (this build reads format 1)");
    return true;
}

bool compileSceneJson(const json& doc, CompileContext& ctx, SceneDesc& out) {
    if (!checkFormat(doc, ctx)) return false;
    bool ok = true;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        ctx.object.clear();
        ctx.component.clear();
        ctx.field = it.key();
        if (it.key() == "format") continue;
        if (it.key() == "look") {
            ok = compileLook(*it, ctx, out) && ok;
        } else if (it.key() == "physics") {
            if (!it->is_object()) {
                ok = ctx.error("expected an object with gravity and step");
                continue;
            }
            for (auto p = it->begin(); p != it->end(); ++p) {
                // A dotted path, so a bad step is reported at "physics.step".
                ctx.field = "physics." + p.key();
                if (p.key() == "gravity") {
                    float v[3];
                    if (readFloats(*p, ctx, v, 3, 3, "[x, y, z]"))
                        out.gravity = Vec3{v[0], v[1], v[2]};
                    else
                        ok = false;
                } else if (p.key() == "step") {
                    // Below a ten-thousandth of a second a frame would run
                    // thousands of steps: the game would stand still.
                    if (!p->is_number() || p->get<double>() < kMinPhysicsStep || p->get<double>() > 1)
                        ok = ctx.error("expected seconds per physics step, from 0.0001 to 1, got " + p->dump());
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
            ok = ctx.error("unknown key (a scene has format, look, physics, objects)");
        }
    }
    if (!doc.contains("objects")) {
        ctx.object.clear();
        ctx.component.clear();
        ctx.field = "objects";
        ok = ctx.error("missing: the scene's list of objects (write [] for none)");
    }
    // An empty name asks the lookup for the palette of a scene that names none, so the default
    // goes through the same path as a named one.
    if (!doc.contains("look")) {
        ctx.object.clear();
        ctx.component.clear();
        ctx.field = "look";
        ok = resolvePalette({}, ctx, out.palette) && ok;
    }
    // All roots go into one list, with numbering that runs on from one root to the next. They have
    // their final size by now, so the pointers in the nodes hold.
    std::vector<FlatNode> nodes;
    for (const auto& r : out.roots) flatten(r, -1, nodes);
    // checkRefs stands first so that bad references are reported along with the earlier errors.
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
    // Leaves before the references are checked, as there is no tree to resolve them in.
    if (!hasRoot) {
        ctx.object.clear();
        ctx.field = "root";
        return ctx.error("missing \"root\" object");
    }
    std::vector<FlatNode> nodes;
    // The root lands at index 0, where resolvePath starts for a template, so paths name its
    // children without naming the root itself.
    flatten(out.root, -1, nodes);
    return checkRefs(ctx, nodes, true) && ok;
}

// Works in three steps: build every object, list them all, then apply the fields. References are
// positions counted over all the roots compiled together, so those roots must be passed in one
// call and in the same order. objectCount only reserves space.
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
    // With roots A, holding B, and C, the list is A, B, C, and a reference compiled as 2 reaches
    // C.
    ApplyContext ctx{&all};
    // One iterator serves all the roots; starting over for each would apply the second root's
    // fields to the first root's objects.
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
    // The position and rotation asked for replace those of the template's root; its scale stays as
    // the template has it.
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    // Comes last, so the scene is handed an object whose fields, references and place are already
    // set.
    scene.introduce(std::vector<SceneObject*>{root});
    return root;
}

SceneObject* instantiate(const Template& t, SceneObject* parent) {
    // Without a place of its own the new object takes its parent's, or the origin with no rotation
    // when there is no parent.
    Vec3 p = parent ? parent->transform().position() : Vec3::zero();
    Quat r = parent ? parent->transform().rotation() : Quat::identity();
    return instantiate(t, p, r, parent);
}

const std::string& Template::path() const {
    // The function returns a reference, so an empty template needs a string that outlives the
    // call.
    static const std::string none;
    return desc_ ? desc_->path : none;
}

const std::string& Template::name() const {
    static const std::string none;
    return desc_ ? desc_->root.name : none;
}

bool FieldTraits<Template>::compile(const json& j, CompileContext& ctx, Compiled<Template>& out) {
    if (j.is_null()) {
        // null clears the field even if the component's constructor filled it; instantiate refuses
        // the empty Template this leaves.
        out = [](Template& f, const ApplyContext&) { f = Template(); };
        return true;
    }
    auto t = j.is_object() ? j.find("template") : j.end();
    // The order of these tests matters: t is looked at only once j is known to be an object that
    // has the key. The size test refuses extra keys beside "template".
    if (!j.is_object() || t == j.end() || !t->is_string() || j.size() != 1)
        return ctx.error("expected {\"template\": \"path/under/templates\"} or null, got " + j.dump());
    if (!ctx.loadTemplate) return ctx.error("templates cannot be used here");
    std::string error;
    // The current depth goes along, since a template's objects count as nested below the object
    // that names it.
    auto desc = ctx.loadTemplate(t->get<std::string>(), ctx.depth, error);
    if (!desc) return ctx.error(error);
    // An object at depth 3 naming a template of height 4 reaches 7; if deepest was 5 it becomes 7,
    // and through remembers the template that took it there. On a tie the earlier finding stays.
    if (ctx.depth + desc->height > ctx.deepest) {
        ctx.deepest = ctx.depth + desc->height;
        ctx.through = desc;
    }
    // The applier holds its own Template, so it can be run for each object built after this
    // context is gone.
    Template value(desc);
    out = [value](Template& f, const ApplyContext&) { f = value; };
    return true;
}

// compileObject passes an empty chain, and the message then ends at the limit with no colon.
std::string nestingMessage(const std::string& chain) {
    return "nested deeper than " + std::to_string(kMaxObjectNesting) +
           " levels of objects through templates (the limit)" + (chain.empty() ? "" : ": " + chain);
}

}  // namespace mh
