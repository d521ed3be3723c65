#pragma once
// Flat colliders in the x-y plane, for pointer picking only: the topmost one
// under the pointer receives onPointerDown, onPointerDrag and onPointerUp.
// They take no part in 3D contacts or ray casts.
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class Collider2D : public Component {
public:
    Vec2 offset;
    // Does this world point (on the object's plane) lie inside?
    virtual bool overlapPoint(Vec2 worldPoint) const = 0;
};

class BoxCollider2D final : public Collider2D {
public:
    static void describe(TypeInfo<BoxCollider2D>& t);
    Vec2 size = Vec2::one();
    bool overlapPoint(Vec2 worldPoint) const override;
};

class CircleCollider2D final : public Collider2D {
public:
    static void describe(TypeInfo<CircleCollider2D>& t);
    float radius = 0.5f;
    bool overlapPoint(Vec2 worldPoint) const override;
};

}  // namespace mh
