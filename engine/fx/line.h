#pragma once
// A polyline of `width` through its points. A drawn path rewrites the points
// every frame, so the point list is the whole state.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class Line final : public Component {
public:
    static void describe(TypeInfo<Line>& t);

    int positionCount() const { return static_cast<int>(points.size()); }
    // Grows with points at the origin, shrinks from the end; below 0 is 0.
    void setPositionCount(int count);
    // An index outside the list is logged and changes nothing.
    void setPosition(int index, Vec3 position);
    Vec3 getPosition(int index) const;  // the origin outside the list
    void setPositions(const std::vector<Vec3>& positions) { points = positions; }

    // State dump: "linePoints", the number of points.
    void dumpState(nlohmann::json& out) const override;

    std::vector<Vec3> points;
    float width = 0.1f;
    Color color;
    bool useWorldSpace = true;  // false: points are in the object's own space
};

}  // namespace mh
