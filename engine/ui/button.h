#pragma once
// A button: when clicked (a tap on its rect, the timeline's `button PATH`,
// or mh::click on its object) it runs its bindings in order. A binding names
// a target object, a component type on it and a registered by-name method,
// with an optional int or string argument; the scene loader checks all
// three, so a typo is a load error, not a silent dead button.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/registry.h"

namespace mh {

struct ButtonBinding {
    Ref<SceneObject> target;
    const TypeDesc* component = nullptr;
    std::string method;
    MethodArg arg;
};

class Button final : public Component {
public:
    static void describe(TypeInfo<Button>& t);

    // Runs every binding now, whether or not the button is interactable
    // (the pointer and the click step check that; code may still want to).
    void runBindings();
    // True while a press that began on the button is held over it: the
    // renderer draws the pressed look.
    bool pressed() const { return pressed_; }

    std::vector<ButtonBinding> bindings;  // scene data: "onClick"
    bool interactable = true;

protected:
    void onClick() override;
    void onDisable() override { pressed_ = false; }

private:
    friend class UiSystem;
    bool pressed_ = false;
};

// Runs bindings in order, as a button does; `who` names them in the log
// ("Button 'Canvas/Next' onClick"). Callbacks bound in scene data elsewhere
// use it too.
void runBindings(const std::vector<ButtonBinding>& bindings, const std::string& who);

// { "target": {"ref": PATH}, "component": TYPE, "method": NAME, "arg": int|string }
template <>
struct FieldTraits<ButtonBinding> {
    static bool compile(const nlohmann::json& j, CompileContext& ctx, Compiled<ButtonBinding>& out);
};

}  // namespace mh
