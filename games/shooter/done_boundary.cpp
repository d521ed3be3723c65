/*
 * Limits positions to a rectangle and reads that rectangle from JSON. compile checks the data and
 * leaves a closure that later copies the finished record into a component's field.
 */
#include "games/shooter/done_boundary.h"

#include <algorithm>

#include "games/shooter/boundary_field.h"

namespace mh {

// std::clamp is undefined when the low limit exceeds the high one, a case compile rejects. With x
// limits of -4 and 4, an x of 6 becomes 4.
Vec3 Done_Boundary::clamp(Vec3 p) const {
    return {std::clamp(p.x, xMin, xMax), 0.0f, std::clamp(p.z, zMin, zMax)};
}

bool FieldTraits<Done_Boundary>::compile(const nlohmann::json& j, CompileContext& ctx, Compiled<Done_Boundary>& out) {
    if (!j.is_object()) return ctx.error("expected {\"xMin\", \"xMax\", \"zMin\", \"zMax\"}, got " + jsonKind(j));
    Done_Boundary b;
    const struct {
        const char* name;
        float Done_Boundary::*member;
    } sides[] = {{"xMin", &Done_Boundary::xMin},
                 {"xMax", &Done_Boundary::xMax},
                 {"zMin", &Done_Boundary::zMin},
                 {"zMax", &Done_Boundary::zMax}};
    for (const auto& side : sides) {
        auto it = j.find(side.name);
        if (it == j.end() || !it->is_number())
            return ctx.error(std::string("expected the number \"") + side.name + "\" in the boundary");
        b.*side.member = it->get<float>();
    }
    // All four sides are present by now, so this catches extra or misspelt keys.
    for (const auto& [key, value] : j.items())
        if (key != "xMin" && key != "xMax" && key != "zMin" && key != "zMax")
            return ctx.error("unknown boundary key \"" + key + "\" (expected xMin, xMax, zMin, zMax)");
    // A clamp into an empty range has no answer; say so instead of guessing.
    if (b.xMin > b.xMax || b.zMin > b.zMax)
        return ctx.error("the boundary needs xMin <= xMax and zMin <= zMax, got " + j.dump());
    // b is captured by value because the local is gone when the closure runs. out is written only
    // after every check has passed.
    out = [b](Done_Boundary& f, const ApplyContext&) { f = b; };
    return true;
}

}  // namespace mh
