#pragma once
// Free drive has two cars and one pair of camera rigs: this hands the rigs
// from one car to the next, on its button or the Tab key, so the car being
// driven is the one on screen.
#include <vector>

#include "engine/core/component.h"

namespace mh {

template <class T>
class TypeInfo;
class CameraFollow;
class CameraControlGame3;

class FollowedCarSwitch final : public Component {
public:
    static void describe(TypeInfo<FollowedCarSwitch>& t);

    // The next car of `cars`, wrapping after the last.
    void SwitchCar();
    SceneObject* followed() const;

    std::vector<Ref<SceneObject>> cars;
    Ref<CameraFollow> followCamera;
    Ref<CameraControlGame3> chaseCamera;

private:
    void onStart() override;
    void onFrame() override;
    void aim();

    int index_ = 0;
};

}  // namespace mh
