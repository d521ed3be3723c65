#pragma once
// Reads the player's input every physics step and hands it to the car's
// CarController: "Vertical" is both accelerator (its positive part) and
// footbrake (its negative part), "Jump" is the handbrake, Escape reloads.
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"

namespace mh {

class CarController;

enum class InputType { Keyboard = 0, Mobile = 1 };

class CarUserControl final : public Component {
public:
    static void describe(TypeInfo<CarUserControl>& t);
    InputType inputType = InputType::Keyboard;

private:
    void onWake() override;
    void onPhysicsStep() override;
    Ref<CarController> controller;
};

}  // namespace mh
