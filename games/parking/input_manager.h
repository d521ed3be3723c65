#pragma once
// The orbit camera's input: a drag delta, a zoom delta and a click flag
// for this frame, from the mouse (left button drags, the wheel zooms) or
// from touches (one finger drags, two pinch).
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace mh {

template <class C>
class TypeInfo;

class InputManager final : public Component {
public:
    // Nested: the car runner has an input type of its own under the same name.
    enum class InputType { Automatic = 0, Mouse = 1, TouchPad = 2 };

    static void describe(TypeInfo<InputManager>& t);
    static void registerEnums();

    Vec2 getDeltaPosition() const { return {_x, _y}; }
    float getDeltaDistance() const { return _deltaDistance; }
    InputType type() const { return inputType; }
    // Marks a click now.
    void onClick();
    // Reports a click once, and only when updateInterval has passed since the last one.
    bool IsClicked();

private:
    void onStart() override;
    void onFrame() override;

    void readMouse();
    void readTouches();

    InputType inputType = InputType::Automatic;
    float updateInterval = 0.00001f;
    float _x = 0;
    float _y = 0;
    float _deltaDistance = 0;
    bool _click = false;
    double lastInterval = 0;
};

}  // namespace mh
