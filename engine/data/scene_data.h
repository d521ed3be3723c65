#pragma once
// Scene and template data after it has been read and checked: a tree of
// object descriptions whose component fields are ready-made appliers. Built
// once per file; every load or instantiation only replays it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/look.h"
#include "engine/data/fields.h"
#include "engine/math/math.h"

namespace mh {

class TypeDesc;
class Scene;

struct ComponentDesc {
    const TypeDesc* type = nullptr;
    bool enabled = true;
    std::vector<FieldApplier> fields;
    // The field values as the data wrote them (an object), for content checks.
    std::shared_ptr<const nlohmann::json> values;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

struct PrefabDesc {
    std::string path;  // under templates/, no extension
    std::string file;
    ObjectDesc root;
    std::size_t objectCount = 0;
    // Objects deep, the root being 1, counting through the templates its
    // fields name; `through` is the one the deepest object is in, if any.
    std::size_t height = 1;
    std::shared_ptr<const PrefabDesc> through;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> roots;
    std::size_t objectCount = 0;
    std::optional<Vec3> gravity;
    std::optional<float> step;
    Palette palette;  // from the scene's "look", resolved when the file is read
};

// A template named in scene data: instantiate it with instantiate().
class Template {
public:
    Template() = default;
    explicit Template(std::shared_ptr<const PrefabDesc> d) : desc_(std::move(d)) {}
    bool valid() const { return desc_ != nullptr; }
    explicit operator bool() const { return valid(); }
    const std::string& path() const;
    const std::string& name() const;  // the root object's name
    const PrefabDesc* desc() const { return desc_.get(); }

private:
    std::shared_ptr<const PrefabDesc> desc_;
};

template <>
struct FieldTraits<Template> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Template>& out);
};

// Builds a described tree into `scene` (no lifecycle steps yet); returns the
// roots in order. The caller introduces them.
std::vector<SceneObject*> buildObjects(Scene& scene, const ObjectDesc* roots, std::size_t rootCount,
                                       std::size_t objectCount, SceneObject* parent);

// A template at a world position and rotation, woken and enabled inside the call.
SceneObject* instantiate(const Template& t, Vec3 position, Quat rotation, SceneObject* parent = nullptr);
// At the parent's place (local position zero, no local rotation).
SceneObject* instantiate(const Template& t, SceneObject* parent);

}  // namespace mh
