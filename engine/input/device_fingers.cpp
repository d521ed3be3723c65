/*
 * Translates a device's own finger ids into engine finger ids and queues the matching Input
 * events. A landing adds a map entry, moves and lifts look it up, and a lift or a full release
 * removes it, which frees that engine id for the next landing.
 */
#include "engine/input/device_fingers.h"

#include "engine/input/input.h"

namespace mh {

bool DeviceFingers::pointerTaken() const {
    for (const auto& [device, engineId] : fingers_)
        if (engineId == 0) return true;
    return false;
}

int DeviceFingers::lowestFreeTouch() const {
    // With ids 1 and 3 in use, 1 is taken and 2 is returned. The map is finite, so the loop ends.
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& [device, engineId] : fingers_) taken = taken || engineId == id;
        if (!taken) return id;
    }
}

void DeviceFingers::land(long long deviceId, Vec2 p, bool mouseHeld) {
    if (fingers_.count(deviceId)) return;
    if (!mouseHeld && !pointerTaken()) {
        fingers_[deviceId] = 0;
        Input::pushPointerDown(p);
        return;
    }
    const int id = lowestFreeTouch();
    fingers_[deviceId] = id;
    Input::pushTouch(id, TouchPhase::Began, p);
}

void DeviceFingers::move(long long deviceId, Vec2 p) {
    auto it = fingers_.find(deviceId);
    // A finger that never landed here, or was already released, has no entry, and its events are
    // dropped.
    if (it == fingers_.end()) return;
    if (it->second == 0)
        Input::pushPointerMove(p);
    else
        Input::pushTouch(it->second, TouchPhase::Moved, p);
}

void DeviceFingers::lift(long long deviceId, Vec2 p, bool canceled) {
    auto it = fingers_.find(deviceId);
    if (it == fingers_.end()) return;
    if (it->second == 0) {
        // The pointer lifts where the finger last was.
        Input::pushPointerMove(p);
        Input::pushPointerUp();
    } else {
        Input::pushTouch(it->second, canceled ? TouchPhase::Canceled : TouchPhase::Ended, p);
    }
    fingers_.erase(it);
}

void DeviceFingers::releaseAll() {
    for (const auto& [device, engineId] : fingers_)
        if (engineId == 0)
            Input::pushPointerUp();
        else
            Input::pushTouch(engineId, TouchPhase::Canceled, Input::pointerPosition());
    fingers_.clear();
}

}  // namespace mh
