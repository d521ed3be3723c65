/*
 * Flattens compiled scenes and templates into lists of records that say where each object or
 * component was found. A query for one file gets the compiled description through scene or prefab,
 * walks its tree depth first and stamps each hit with the file and path; the wider queries join
 * those lists in build-list or template-path order. A file that gives no description adds nothing
 * to a list. A record's object pointer points into the description without owning it, so it must
 * not be used once that description is gone, while a component's values are held by shared
 * pointer.
 */
#include "engine/data/content_query.h"

#include "engine/data/registry.h"

using nlohmann::json;

namespace mh {

namespace {

// Calls f(object, path) for `o` and everything under it, a parent before its children.
template <class F>
void walk(const ObjectDesc& o, const std::string& path, F&& f) {
    f(o, path);
    // The empty check keeps a child of an unnamed root at "Back" instead of "/Back"; under a root
    // "Canvas" it becomes "Canvas/Back".
    for (const ObjectDesc& child : o.children) walk(child, path.empty() ? child.name : path + "/" + child.name, f);
}

// Every object under the roots of a scene (or the one root of a template).
template <class F>
void walkAll(const ObjectDesc* roots, std::size_t count, F&& f) {
    for (std::size_t i = 0; i < count; ++i) walk(roots[i], roots[i].name, f);
}

// Copies the file and scene from `where` and fills in the rest. `o` must be the object inside the
// description, not a temporary, because its address is kept.
FoundObject foundAt(const FoundObject& where, const ObjectDesc& o, const std::string& path) {
    FoundObject found = where;
    found.objectPath = path;
    found.object = &o;
    return found;
}

std::vector<FoundComponent> componentsOf(const FoundObject& where, const ObjectDesc* roots, std::size_t count,
                                         std::string_view type) {
    std::vector<FoundComponent> out;
    walkAll(roots, count, [&](const ObjectDesc& o, const std::string& path) {
        // An object that carries two components of the type gives two records with the same path.
        // A component without a type is passed over.
        for (const ComponentDesc& c : o.components)
            if (c.type && c.type->name == type) out.push_back({foundAt(where, o, path), c.type->name, c.values});
    });
    return out;
}

std::vector<FoundObject> objectsOf(const FoundObject& where, const ObjectDesc* roots, std::size_t count) {
    std::vector<FoundObject> out;
    walkAll(roots, count,
            [&](const ObjectDesc& o, const std::string& path) { out.push_back(foundAt(where, o, path)); });
    return out;
}

// The half-filled record that foundAt completes for each hit; templates pass an empty scene name.
FoundObject inFile(const std::string& file, const std::string& scene) {
    FoundObject where;
    where.file = file;
    where.scene = scene;
    return where;
}

// Every {"template": PATH} in a field value, at any depth.
void collectTemplates(const json& j, std::set<std::string>& out) {
    if (const std::string path = templateOf(j); !path.empty()) out.insert(path);
    // Iterating a plain JSON value such as a string yields that value itself, so without this
    // check the recursion would never end. For {"a": [{"template": "Game1/Truck1"}]} the walk goes
    // through the object and the list before templateOf matches.
    if (j.is_structured())
        for (const json& v : j) collectTemplates(v, out);
}

bool isString(const json& j, std::string_view text) {
    // The type is tested first because get_ref throws on a value that is not a string.
    return j.is_string() && j.get_ref<const std::string&>() == text;
}

// One shared null that outlives every call, so FoundComponent::value can return a reference even
// when there is no field to refer to.
const json& nullValue() {
    static const json n;
    return n;
}

template <class T>
void append(std::vector<T>& out, std::vector<T> more) {
    out.insert(out.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

}  // namespace

bool FoundObject::has(std::string_view type) const {
    // A default-made record has no object and so carries nothing.
    if (!object) return false;
    for (const ComponentDesc& c : object->components)
        if (c.type && c.type->name == type) return true;
    return false;
}

DataError FoundObject::error(std::string component, std::string field, std::string message) const {
    return {file, objectPath, std::move(component), std::move(field), std::move(message)};
}

const json& FoundComponent::value(std::string_view field) const {
    // A field left out and a field written as null look the same here; writes() tells them apart.
    // The reference returned for a written field points into `values` and lasts only as long as
    // that JSON does.
    if (!values || !values->is_object()) return nullValue();
    auto it = values->find(field);
    return it == values->end() ? nullValue() : *it;
}

bool FoundComponent::writes(std::string_view field) const {
    return values && values->is_object() && values->find(field) != values->end();
}

std::vector<FoundClick> FoundComponent::clicks(std::string_view component, std::string_view method) const {
    std::vector<FoundClick> out;
    const json& bindings = value("onClick");
    if (!bindings.is_array()) return out;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const json& b = bindings[i];
        // The object test comes first because value() throws on other kinds of JSON. A binding
        // that lacks either key gets null for it, which isString turns down.
        if (!b.is_object() || !isString(b.value("component", json()), component) ||
            !isString(b.value("method", json()), method))
            continue;
        // The index counts skipped bindings too: if only the third of three matches, it is 2,
        // which is its true place in onClick.
        out.push_back({i, b.value("arg", json())});
    }
    return out;
}

DataError FoundComponent::error(std::string field, std::string message) const {
    return FoundObject::error(type, std::move(field), std::move(message));
}

std::string templateOf(const json& value) {
    // The size test makes any extra key disqualify the value: {"template": "Game1/Truck1", "x": 1}
    // gives an empty string.
    auto t = value.is_object() && value.size() == 1 ? value.find("template") : value.end();
    return t != value.end() && t->is_string() ? t->get<std::string>() : std::string();
}

std::string refOf(const json& value) {
    // Unlike templateOf, this accepts other keys beside "ref".
    auto r = value.is_object() ? value.find("ref") : value.end();
    return r != value.end() && r->is_string() ? r->get<std::string>() : std::string();
}

std::shared_ptr<const SceneDesc> ContentQuery::scene(const std::string& name) {
    std::vector<DataError> ignored;  // the loader's own pass reports them
    // The build list is asked first, so a name outside it gives null without the loader being
    // called.
    return content_.buildIndexOf(name) >= 0 ? content_.sceneByName(name, ignored) : nullptr;
}

std::shared_ptr<const PrefabDesc> ContentQuery::prefab(const std::string& path) {
    std::vector<DataError> ignored;
    return content_.templateByPath(path, ignored);
}

std::vector<FoundComponent> ContentQuery::inScene(const std::string& name, std::string_view type) {
    auto desc = scene(name);
    if (!desc) return {};
    return componentsOf(inFile(desc->file, desc->name), desc->roots.data(), desc->roots.size(), type);
}

std::vector<FoundComponent> ContentQuery::inScenes(std::string_view type) {
    std::vector<FoundComponent> out;
    for (const std::string& name : content_.buildScenes()) append(out, inScene(name, type));
    return out;
}

std::vector<FoundComponent> ContentQuery::inTemplate(const std::string& path, std::string_view type) {
    auto desc = prefab(path);
    if (!desc) return {};
    // A template has a single root, passed as an array of one so that scenes and templates share
    // the same walk.
    return componentsOf(inFile(desc->file, {}), &desc->root, 1, type);
}

std::vector<FoundComponent> ContentQuery::inTemplates(std::string_view type) {
    std::vector<FoundComponent> out;
    for (const std::string& path : content_.templatePaths()) append(out, inTemplate(path, type));
    return out;
}

std::vector<FoundComponent> ContentQuery::everywhere(std::string_view type) {
    std::vector<FoundComponent> out = inScenes(type);
    append(out, inTemplates(type));
    return out;
}

std::vector<FoundObject> ContentQuery::objectsInScene(const std::string& name) {
    auto desc = scene(name);
    if (!desc) return {};
    return objectsOf(inFile(desc->file, desc->name), desc->roots.data(), desc->roots.size());
}

std::vector<FoundObject> ContentQuery::objectsInTemplate(const std::string& path) {
    auto desc = prefab(path);
    if (!desc) return {};
    return objectsOf(inFile(desc->file, {}), &desc->root, 1);
}

std::set<std::string> ContentQuery::templatesNamedIn(const std::string& name) {
    std::set<std::string> out;
    auto desc = scene(name);
    if (!desc) return out;
    walkAll(desc->roots.data(), desc->roots.size(), [&](const ObjectDesc& o, const std::string&) {
        for (const ComponentDesc& c : o.components)
            if (c.values) collectTemplates(*c.values, out);
    });
    return out;
}

}  // namespace mh
