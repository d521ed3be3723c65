/*
 * Tests whether a world point falls inside a flat box, in the object's space, or a circle, in
 * world space, and describes both shapes' fields.
 */
#include "engine/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"

namespace mh {

void BoxCollider2D::describe(TypeInfo<BoxCollider2D>& t) {
    t.base<Collider2D>();
    t.field<Vec2>("offset", &BoxCollider2D::offset);
    t.field("size", &BoxCollider2D::size, Sign::NotNegative);
}

// In the object's own space, so a turned or scaled object picks as it is drawn.
bool BoxCollider2D::overlapPoint(Vec2 worldPoint) const {
    // Borrowing the object's z keeps depth out of the test: on a tilted object it would leak into
    // local x or y.
    const Vec3 local = transform().inverseTransformPoint({worldPoint.x, worldPoint.y, transform().position().z});
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

void CircleCollider2D::describe(TypeInfo<CircleCollider2D>& t) {
    t.base<Collider2D>();
    t.field<Vec2>("offset", &CircleCollider2D::offset);
    t.field("radius", &CircleCollider2D::radius, Sign::NotNegative);
}

bool CircleCollider2D::overlapPoint(Vec2 worldPoint) const {
    const Vec3 c = transform().transformPoint({offset.x, offset.y, 0});
    const Vec3 s = transform().lossyScale();
    // A stretched circle stays round, sized by its larger axis: radius 0.5 at scale (2, -3) gives
    // 1.5.
    const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return distance(c.xy(), worldPoint) <= r;
}

}  // namespace mh
