#pragma once
// A plain solid with a colour: what most of the game's props and tiles are
// drawn as until they get meshes of their own.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class TypeInfo;

// Box, sphere, cylinder and capsule are solids of `size`; plane and quad are
// flat (a plane lies in x-z, a quad faces -z like a sprite).
enum class ShapeKind { Box, Sphere, Cylinder, Capsule, Plane, Quad };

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
};

}  // namespace mh
