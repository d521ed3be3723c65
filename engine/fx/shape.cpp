/*
 * Binds a solid's fields to scene data and translates its enums to and from text. The two tables
 * are the single source of names: the lookups and describe() all read them, so a new enum value
 * needs just one entry here.
 */
#include "engine/fx/shape.h"

#include "engine/data/registry.h"
#include "engine/fx/fx_json.h"

namespace mh {

namespace {
constexpr std::pair<const char*, ShapeKind> kKinds[] = {
    {"box", ShapeKind::Box},         {"sphere", ShapeKind::Sphere}, {"cylinder", ShapeKind::Cylinder},
    {"capsule", ShapeKind::Capsule}, {"plane", ShapeKind::Plane},   {"quad", ShapeKind::Quad},
};
constexpr std::pair<const char*, GroundMaterial> kGrounds[] = {
    {"none", GroundMaterial::None}, {"asphalt", GroundMaterial::Asphalt}, {"grass", GroundMaterial::Grass},
    {"sand", GroundMaterial::Sand}, {"rock", GroundMaterial::Rock},
};
}  // namespace

// The comparison is by content and with case, so "Grass" gives None.
GroundMaterial groundMaterialByName(const std::string& name) {
    for (const auto& [n, g] : kGrounds)
        if (name == n) return g;
    return GroundMaterial::None;
}

const char* shapeKindName(ShapeKind kind) {
    for (const auto& [name, k] : kKinds)
        if (k == kind) return name;
    // Reached only by a value without a row in kKinds.
    return "box";
}

void Shape::describe(TypeInfo<Shape>& t) {
    // Copied into a vector because registerEnum() is given std::string names, while the constexpr
    // table holds C strings.
    std::vector<std::pair<std::string, ShapeKind>> names;
    for (const auto& [name, k] : kKinds) names.emplace_back(name, k);
    registerEnum<ShapeKind>(std::move(names));
    t.field("kind", &Shape::kind);
    t.field("size", &Shape::size, Sign::NotNegative);
    t.field("color", &Shape::color);
    std::vector<std::pair<std::string, GroundMaterial>> grounds;
    for (const auto& [name, g] : kGrounds) grounds.emplace_back(name, g);
    registerEnum<GroundMaterial>(std::move(grounds));
    t.field("material", &Shape::material);
}

void Shape::dumpState(nlohmann::json& out) const {
    out["color"] = fx::toJson(color);
}

}  // namespace mh
