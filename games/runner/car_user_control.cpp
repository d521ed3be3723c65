/*
 * Each physics step reads steering, throttle and handbrake from the axis set chosen by inputType
 * and passes them to the CarController found on the same object at wake. Without a controller,
 * Escape still reloads the active scene.
 */
#include "games/runner/car_user_control.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "games/runner/car_controller.h"
#include "engine/data/registry.h"

namespace mh {

void CarUserControl::describe(TypeInfo<CarUserControl>& t) {
    t.field("inputType", &CarUserControl::inputType);
}

void CarUserControl::onWake() {
    controller = getComponent<CarController>();
}

void CarUserControl::onPhysicsStep() {
    if (Input::keyDown("Escape")) SceneManager::loadScene(SceneManager::activeSceneName());
    float h = 0, v = 0, j = 0;
    switch (inputType) {
        case InputType::Keyboard:
            h = Input::axis("Horizontal");
            v = Input::axis("Vertical");
            j = Input::axis("Jump");
            break;
        case InputType::Mobile:
            h = Input::virtualAxis("Horizontal");
            v = Input::virtualAxis("Vertical");
            j = Input::virtualAxis("Jump");
            break;
    }
    // The same v goes in as accelerator and footbrake; Move receives it unsplit, sign included.
    if (controller) controller->Move(h, v, v, j);
}

}  // namespace mh
