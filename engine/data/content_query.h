#pragma once
// What content checks ask of the compiled scenes and templates: every
// component of a type, with the file, the object path and the field values
// as written. `minihaul validate` checks build on it instead of walking raw
// JSON, so a rule reads as the rule:
//
//   for (const FoundComponent& c : ContentQuery(content).inScenes("MoveMenu"))
//       if (!inBuildList(c.string("nameMenu"))) errors.push_back(c.error("nameMenu", "..."));
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/content.h"

namespace mh {

struct FoundComponent {
    std::string file;        // the scene or template file
    std::string scene;       // the scene's name; empty in a template
    std::string objectPath;  // "Canvas/Back"; in a template from its root ("Truck1/Cabin")
    std::string type;        // the component's registered name
    std::shared_ptr<const nlohmann::json> values;  // its fields as written (an object)
    const ObjectDesc* object = nullptr;

    // A field's value as written; null when the data leaves it out.
    const nlohmann::json& value(std::string_view field) const;
    // An error about `field` of this component (file, object path, component, field).
    DataError error(std::string field, std::string message) const;
};

class ContentQuery {
public:
    explicit ContentQuery(ContentLibrary& content) : content_(content) {}

    // Components registered under the name `type`, in scene order: in one scene of the build list, in every one,
    // in every template under content/templates, or in all of these. Files
    // that do not load are left out: the loader's own pass reports them.
    std::vector<FoundComponent> inScene(const std::string& scene, std::string_view type);
    std::vector<FoundComponent> inScenes(std::string_view type);
    std::vector<FoundComponent> inTemplate(const std::string& path, std::string_view type);
    std::vector<FoundComponent> inTemplates(std::string_view type);
    std::vector<FoundComponent> everywhere(std::string_view type);

    ContentLibrary& content() { return content_; }

private:
    ContentLibrary& content_;
};

}  // namespace mh
