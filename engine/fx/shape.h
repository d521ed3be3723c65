#pragma once
// A plain solid with a colour: what most of the game's props and tiles are
// drawn as until they get meshes of their own.
#include <string>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

// Box, sphere, cylinder and capsule are solids of `size`; plane and quad are
// flat (a plane lies in x-z, a quad faces -z like a sprite).
enum class ShapeKind { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// A procedural ground look the renderer draws over the colour, so motion
// reads on a big flat surface: "asphalt" (with lane markings along the
// object's z), "grass", "sand", "rock" (a planet's surface).
enum class GroundMaterial { None, Asphalt, Grass, Sand, Rock };
GroundMaterial groundMaterialByName(const std::string& name);  // unknown: None

// The scene-data name of a kind: "box", "sphere", …
const char* shapeKindName(ShapeKind kind);

class Shape final : public Component {
public:
    static void describe(TypeInfo<Shape>& t);

    // State dump: "color" [r, g, b, a] — what a player sees change.
    void dumpState(nlohmann::json& out) const override;

    ShapeKind kind = ShapeKind::Box;
    Vec3 size = Vec3::one();
    Color color;
    GroundMaterial material = GroundMaterial::None;
};

}  // namespace mh
