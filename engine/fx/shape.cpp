#include "engine/fx/shape.h"

#include "engine/data/registry.h"
#include "engine/fx/fx_json.h"

namespace mh {

namespace {
constexpr std::pair<const char*, ShapeKind> kKinds[] = {
    {"box", ShapeKind::Box},         {"sphere", ShapeKind::Sphere}, {"cylinder", ShapeKind::Cylinder},
    {"capsule", ShapeKind::Capsule}, {"plane", ShapeKind::Plane},   {"quad", ShapeKind::Quad},
};
}  // namespace

const char* shapeKindName(ShapeKind kind) {
    for (const auto& [name, k] : kKinds)
        if (k == kind) return name;
    return "box";
}

void Shape::describe(TypeInfo<Shape>& t) {
    std::vector<std::pair<std::string, ShapeKind>> names;
    for (const auto& [name, k] : kKinds) names.emplace_back(name, k);
    registerEnum<ShapeKind>(std::move(names));
    t.field("kind", &Shape::kind);
    t.field("size", &Shape::size);
    t.field("color", &Shape::color);
}

void Shape::dumpState(nlohmann::json& out) const {
    out["color"] = fx::toJson(color);
}

}  // namespace mh
