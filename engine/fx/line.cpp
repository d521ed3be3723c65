/*
 * Exposes a polyline's points and style to scene data and edits the point list by index. The
 * list's size is the point count, so there is no separate counter to keep in step.
 */
#include "engine/fx/line.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/registry.h"

namespace mh {

void Line::describe(TypeInfo<Line>& t) {
    t.field("points", &Line::points);
    t.field("width", &Line::width, Sign::NotNegative);
    t.field("color", &Line::color);
    t.field("useWorldSpace", &Line::useWorldSpace);
    t.method("SetPositionCount", &Line::setPositionCount);
}

void Line::setPositionCount(int count) {
    // The sign is tested before the cast, because -1 turned into size_t would be a huge size and
    // resize() would throw.
    points.resize(count > 0 ? static_cast<std::size_t>(count) : 0u);
}

void Line::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        // A path that writes past its count is a bug worth seeing, not a crash.
        Log::error("Line on '" + object().path() + "': point " + std::to_string(index) + " is outside its " +
                   std::to_string(positionCount()) + " points");
        return;
    }
    points[static_cast<std::size_t>(index)] = position;
}

Vec3 Line::getPosition(int index) const {
    // Unlike setPosition(), a bad index is not logged here.
    if (index < 0 || index >= positionCount()) return Vec3::zero();
    return points[static_cast<std::size_t>(index)];
}

void Line::dumpState(nlohmann::json& out) const {
    out["linePoints"] = positionCount();
}

}  // namespace mh
