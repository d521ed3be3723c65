#pragma once
// How scene data writes a Done_Boundary: {"xMin": -4, "xMax": 4, "zMin": 0,
// "zMax": 0}, all four required. Included by the sources that describe a
// boundary field (it drags in the JSON library, so no header includes it).
#include "engine/data/fields.h"
#include "games/shooter/done_boundary.h"

namespace mh {

template <>
struct FieldTraits<Done_Boundary> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Done_Boundary>& out);
};

}  // namespace mh
