#pragma once
// What content checks ask of the compiled scenes and templates: every
// component of a type, or every object, with the file, the object path and
// the field values as written. `minihaul validate` checks build on it
// instead of walking raw JSON, so a rule reads as the rule:
//
//   for (const FoundComponent& c : ContentQuery(content).inScenes("MoveMenu"))
//       if (!inBuildList(c.value("nameMenu"))) errors.push_back(c.error("nameMenu", "..."));
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/content.h"

namespace mh {

// An object of a scene or a template, and where it is.
struct FoundObject {
    std::string file;        // the scene or template file
    std::string scene;       // the scene's name; empty in a template
    std::string objectPath;  // "Canvas/Back"; in a template from its root ("Truck1/Cabin")
    const ObjectDesc* object = nullptr;

    // Whether the object carries a component registered under the name `type`.
    bool has(std::string_view type) const;
    // An error about this object; `component` and `field` may be empty.
    DataError error(std::string component, std::string field, std::string message) const;
};

// One onClick binding of a Button that calls a given method.
struct FoundClick {
    std::size_t index = 0;  // its place in onClick, for messages ("onClick[2].arg")
    nlohmann::json arg;     // as written; null when the binding has none
};

struct FoundComponent : FoundObject {
    std::string type;                              // the component's registered name
    std::shared_ptr<const nlohmann::json> values;  // its fields as written (an object)

    // A field's value as written; null when the data leaves it out.
    const nlohmann::json& value(std::string_view field) const;
    // Whether the data writes `field` at all, a null included.
    bool writes(std::string_view field) const;
    // On a Button: the onClick bindings that call `method` of `component`, in order.
    std::vector<FoundClick> clicks(std::string_view component, std::string_view method) const;
    // An error about `field` of this component (file, object path, component, field).
    DataError error(std::string field, std::string message) const;
    using FoundObject::error;
};

// The path a field value names as {"template": PATH}; empty for anything else, null included.
std::string templateOf(const nlohmann::json& value);
// The object path a field value names as {"ref": PATH}; empty for anything else.
std::string refOf(const nlohmann::json& value);

class ContentQuery {
public:
    explicit ContentQuery(ContentLibrary& content) : content_(content) {}

    // A scene of the build list, or a template under content/templates, as
    // compiled; null when it is not there or does not load (the loader's own
    // pass reports that). The queries below leave such files out likewise.
    std::shared_ptr<const SceneDesc> scene(const std::string& name);
    std::shared_ptr<const PrefabDesc> prefab(const std::string& path);

    // Components registered under the name `type`, in scene order: in one scene of the build list, in every one,
    // in every template under content/templates, or in all of these.
    std::vector<FoundComponent> inScene(const std::string& scene, std::string_view type);
    std::vector<FoundComponent> inScenes(std::string_view type);
    std::vector<FoundComponent> inTemplate(const std::string& path, std::string_view type);
    std::vector<FoundComponent> inTemplates(std::string_view type);
    std::vector<FoundComponent> everywhere(std::string_view type);

    // Every object of a scene or a template, in scene order (a parent before its children).
    std::vector<FoundObject> objectsInScene(const std::string& scene);
    std::vector<FoundObject> objectsInTemplate(const std::string& path);

    // The templates that the fields of a scene name themselves (not those
    // that the templates name in turn), each once.
    std::set<std::string> templatesNamedIn(const std::string& scene);

    ContentLibrary& content() { return content_; }

private:
    ContentLibrary& content_;
};

}  // namespace mh
