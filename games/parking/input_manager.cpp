#include "games/parking/input_manager.h"

#include "engine/core/device.h"
#include "engine/core/time.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace mh {

void InputManager::describe(TypeInfo<InputManager>& t) {
    t.field("inputType", &InputManager::inputType);
    t.field("updateInterval", &InputManager::updateInterval);
}

void InputManager::registerEnums() {
    registerEnum<InputType>(
        {{"Automatic", InputType::Automatic}, {"Mouse", InputType::Mouse}, {"TouchPad", InputType::TouchPad}});
}

// The platform tells the device at start: a phone (or a phone's browser)
// pinches, a desktop has the mouse and its wheel; on anything else the
// camera reads no input at all.
void InputManager::onStart() {
    if (inputType != InputType::Automatic) return;
    if (Device::type() == DeviceType::Desktop)
        inputType = InputType::Mouse;
    else if (Device::type() == DeviceType::Handheld)
        inputType = InputType::TouchPad;
}

void InputManager::onClick() {
    _click = true;
    lastInterval = Time::timePrecise();
}

bool InputManager::IsClicked() {
    if (!_click) return false;
    _click = false;
    const double now = Time::timePrecise();
    if (lastInterval + updateInterval >= now) return false;
    lastInterval = now;
    return true;
}

void InputManager::onFrame() {
    if (inputType == InputType::Mouse)
        readMouse();
    else if (inputType == InputType::TouchPad)
        readTouches();
}

void InputManager::readMouse() {
    if (Input::pointerPressed()) onClick();
    if (Input::pointerHeld()) {
        _x = Input::axis("Mouse X");
        _y = Input::axis("Mouse Y");
    } else {
        _x = 0;
        _y = 0;
    }
    _deltaDistance = Input::axis("Mouse ScrollWheel");
}

void InputManager::readTouches() {
    const int count = Input::touchCount();
    if (count == 0) {
        _x = 0;
        _y = 0;
        _deltaDistance = 0;
        return;
    }
    const Touch& first = Input::touch(0);
    if (count == 1 && first.phase == TouchPhase::Began) onClick();
    if (first.phase == TouchPhase::Moved) {
        // Screen pixels run down; the drag is told up-positive, as the mouse axes are.
        _x = first.deltaPosition.x;
        _y = -first.deltaPosition.y;
    }
    if (count == 2) {
        const Touch& second = Input::touch(1);
        const float before = distance(first.position - first.deltaPosition, second.position - second.deltaPosition);
        _deltaDistance = before - distance(first.position, second.position);
    }
}

}  // namespace mh
