#pragma once
// A loose truck part. The player drags it out of the tray; dropped within
// 1.5 units of its own target on both axes it snaps there for good and raises
// OnPartSum, which the level manager counts. Any other drop sends it back to
// its tray place and tray scale; after a drag it also shakes there with a
// knock, so the player sees the drop was wrong.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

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
    // The wrong-drop shake: side to side about the tray place, dying away.
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kShakeAmplitude = 0.18f;  // world units
    static constexpr float kMovedAway = 0.1f;        // world units a drop must be carried to be wrong

    bool placed() const { return mouseButtonReleased; }
    SceneObject* target() const { return partTop.get(); }

protected:
    void onStart() override;
    void onPointerDown() override;
    void onPointerDrag() override;
    void onPointerUp() override;
    void shakeBack();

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
    bool dragged_ = false;  // since the press: a tap in place is no drop
};

}  // namespace mh
