#include "games/runner/followed_car_switch.h"

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "games/runner/camera_control_game3.h"
#include "games/runner/camera_follow.h"

namespace mh {

void FollowedCarSwitch::describe(TypeInfo<FollowedCarSwitch>& t) {
    t.field("cars", &FollowedCarSwitch::cars);
    t.field("followCamera", &FollowedCarSwitch::followCamera);
    t.field("chaseCamera", &FollowedCarSwitch::chaseCamera);
    t.method("SwitchCar", &FollowedCarSwitch::SwitchCar);
}

SceneObject* FollowedCarSwitch::followed() const {
    if (cars.empty()) return nullptr;
    return cars[static_cast<std::size_t>(index_)].get();
}

// The rigs found the "Player" car in their own start steps; the switch
// starts from the same car, so nothing jumps until the player asks.
void FollowedCarSwitch::onStart() {
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i] && cars[i]->compareTag("Player")) index_ = static_cast<int>(i);
}

void FollowedCarSwitch::onFrame() {
    if (Input::keyDown("Tab")) SwitchCar();
}

void FollowedCarSwitch::SwitchCar() {
    if (cars.empty()) return;
    index_ = (index_ + 1) % static_cast<int>(cars.size());
    aim();
}

void FollowedCarSwitch::aim() {
    SceneObject* car = followed();
    if (followCamera) followCamera->follow(car);
    if (chaseCamera) chaseCamera->follow(car);
}

}  // namespace mh
