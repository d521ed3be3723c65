#pragma once
// The Model component: a glTF model drawn at its object, or one named node
// of it (with that node's children) — a wheel of a car model, say, on the
// object a wheel controller turns. The file is loaded, cached and checked
// when the scene data is read, headless too, so a missing file, a malformed
// one or a node that is not there is an error naming the object and field.
//
//   {"type": "Model", "fields": {"model": "cars/jeep#WheelFL", "color": [1, 1, 1, 1]}}
#include <string>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/math/math.h"
#include "engine/model/model_asset.h"

namespace mh {

template <class C>
class TypeInfo;

// "cars/jeep" (content/models/cars/jeep.glb) or "cars/jeep#WheelFL" (that
// node and what hangs below it, drawn at the object without the node's own
// offset).
struct ModelRef {
    ModelRefPtr asset;
    int node = -1;  // -1: the whole model from its roots
    std::string ref;
    explicit operator bool() const { return asset != nullptr; }
};

class Model final : public Component {
public:
    static void describe(TypeInfo<Model>& t);
    // State dump: "model" (its reference), so a test sees which model an object shows.
    void dumpState(nlohmann::json& out) const override;

    // The node of that name in this model, or -1 (for code that animates parts).
    int findNode(const std::string& nodeName) const;

    ModelRef model;                // required: a Model with none is logged when it wakes and draws nothing
    Color color = Color::white();  // multiplies the model's own colours
    bool castShadows = true;

protected:
    void onWake() override;
};

// A model by reference, the way scene data resolves it: models/ beside the
// scene file given to the run first, then content/models/; .glb before .gltf.
ModelResult loadModel(const std::string& ref);
// Parses "file#node" into the model and its node; fills error when either is missing.
bool resolveModelRef(const std::string& text, ModelRef& out, std::string& error);
void clearModelCache();

// Registers Model and the content check that every file under models/ loads.
void registerModelTypes();

template <>
struct FieldTraits<ModelRef> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<ModelRef>& out);
};

}  // namespace mh
