#pragma once
// A loose truck part. The player drags it out of the tray; dropped within
// 1.5 units of its own target on both axes it snaps there for good and raises
// OnPartSum, which the level manager counts. Any other drop sends it back to
// its tray place and tray scale.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace mh {

template <class C>
class TypeInfo;
class BoxCollider2D;

class PartBottom final : public Component {
public:
    static void describe(TypeInfo<PartBottom>& t);

    // Raised once by each part as it snaps. Process-wide, so it outlives
    // scene loads; the level manager subscribes while it is enabled.
    static Event OnPartSum;

    // Half the side of the square snap window, world units, edges included.
    static constexpr float kSnapWindow = 1.5f;

    bool placed() const { return mouseButtonReleased; }
    SceneObject* target() const { return partTop.get(); }

protected:
    void onStart() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;

private:
    Ref<SceneObject> partTop;
    float scalePart = 1;
    float scaleLevel = 1.8f;
    Ref<BoxCollider2D> colliderPart;
    Vec2 mousePos;
    Vec2 startPosition;
    float deltaX = 0;
    float deltaY = 0;
    bool mouseButtonReleased = false;
};

}  // namespace mh
