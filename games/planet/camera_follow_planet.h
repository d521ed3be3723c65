#pragma once
// The flight's chase camera: keeps `offset` behind and above the flyer
// (the object tagged "Player"), level with it in z at once and easing
// towards its height, so a climb reads as the world sinking rather than a
// jolt. Its own rotation is scene data; the flyer's pitch does not rock it.
#include "engine/core/component.h"

namespace mh {

template <class C>
class TypeInfo;

class CameraFollowPlanet final : public Component {
public:
    static void describe(TypeInfo<CameraFollowPlanet>& t);

private:
    void onStart() override;
    void onLateFrame() override;

    Vec3 offset{0, 3.7f, -6.9f};
    float heightEase = 6;  // per second; 0 leaves the height where it started
    Ref<SceneObject> target_;
};

}  // namespace mh
