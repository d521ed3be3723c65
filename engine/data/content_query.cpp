/*
 * Walks the compiled tree of a scene or template depth first and returns a flat list of the
 * components registered under a given name. The single-file queries load one description, put its
 * file (and scene) in a pattern record and let collect copy that record for each match. The wider
 * queries loop over the library's names and join the single-file results, so order follows those
 * lists.
 */
#include "engine/data/content_query.h"

#include "engine/data/registry.h"

using nlohmann::json;

namespace mh {

namespace {

// A component without a type matches nothing, which is why collect can read c.type->name unchecked
// after this test.
bool matches(const ComponentDesc& c, std::string_view type) { return c.type && c.type->name == type; }

void collect(const ObjectDesc& o, const std::string& path, std::string_view type, const FoundComponent& where,
             std::vector<FoundComponent>& out) {
    for (const ComponentDesc& c : o.components) {
        if (!matches(c, type)) continue;
        FoundComponent found = where;
        found.objectPath = path;
        found.type = c.type->name;
        found.values = c.values;
        // A bare pointer into the description tree: unlike values, it does not keep what it points
        // at alive.
        found.object = &o;
        out.push_back(std::move(found));
    }
    // An object's own matches come before those of its children. Child "Back" under path "Canvas"
    // becomes "Canvas/Back"; under an empty path it is just "Back", with no leading slash.
    for (const ObjectDesc& child : o.children)
        collect(child, path.empty() ? child.name : path + "/" + child.name, type, where, out);
}

// One null for the whole run, so value() can return a reference even when there is no field to
// refer to.
const json& nullValue() {
    static const json n;
    return n;
}

}  // namespace

// A field written as null and a field left out look the same to the caller. A found value lives
// inside values, so the reference must not outlast that JSON.
const json& FoundComponent::value(std::string_view field) const {
    if (!values || !values->is_object()) return nullValue();
    auto it = values->find(field);
    return it == values->end() ? nullValue() : *it;
}

DataError FoundComponent::error(std::string field, std::string message) const {
    return {file, objectPath, type, std::move(field), std::move(message)};
}

std::vector<FoundComponent> ContentQuery::inScene(const std::string& scene, std::string_view type) {
    std::vector<FoundComponent> out;
    std::vector<DataError> ignored;  // the loader's own pass reports them
    // The build list is asked first, so a scene outside it gives an empty result without
    // sceneByName being called.
    auto desc = content_.buildIndexOf(scene) >= 0 ? content_.sceneByName(scene, ignored) : nullptr;
    if (!desc) return out;
    FoundComponent where;
    where.file = desc->file;
    where.scene = desc->name;
    for (const ObjectDesc& root : desc->roots) collect(root, root.name, type, where, out);
    return out;
}

std::vector<FoundComponent> ContentQuery::inScenes(std::string_view type) {
    std::vector<FoundComponent> out;
    for (const std::string& scene : content_.buildScenes()) {
        auto found = inScene(scene, type);
        out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return out;
}

std::vector<FoundComponent> ContentQuery::inTemplate(const std::string& path, std::string_view type) {
    std::vector<FoundComponent> out;
    std::vector<DataError> ignored;
    auto desc = content_.templateByPath(path, ignored);
    if (!desc) return out;
    FoundComponent where;
    where.file = desc->file;
    collect(desc->root, desc->root.name, type, where, out);
    return out;
}

std::vector<FoundComponent> ContentQuery::inTemplates(std::string_view type) {
    std::vector<FoundComponent> out;
    for (const std::string& path : content_.templatePaths()) {
        auto found = inTemplate(path, type);
        out.insert(out.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return out;
}

std::vector<FoundComponent> ContentQuery::everywhere(std::string_view type) {
    std::vector<FoundComponent> out = inScenes(type);
    auto templates = inTemplates(type);
    out.insert(out.end(), std::make_move_iterator(templates.begin()), std::make_move_iterator(templates.end()));
    return out;
}


}  // namespace mh
