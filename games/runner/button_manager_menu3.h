#pragma once
// The runner's car menu: coin total, level number and one car on display,
// browsed with the arrows (right wraps, left stops at the first car); the
// start button remembers the car and opens "Game3Level".
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/data/scene_data.h"
#include "engine/ui/text_label.h"

namespace mh {

class ButtonManagerMenu3 final : public Component {
public:
    static void describe(TypeInfo<ButtonManagerMenu3>& t);

    void RightMenuArena();
    void LeftMenuArena();
    void StartLevelGame3();

    int currentCar() const { return _currentLevelMenu; }
    SceneObject* displayedCar() const { return newObjLevel.get(); }

private:
    void onStart() override;
    void CreateCars();

    Ref<TextLabel> coinText;
    Ref<TextLabel> levelCaunt;  // plain spelling: levelCount
    Ref<TextLabel> carName;
    Ref<SceneObject> _buildPoint;
    std::vector<Template> _levelMenuGame3;
    Ref<SceneObject> _buttonRight;
    Ref<SceneObject> _buttonLeft;
    Ref<SceneObject> newObjLevel;
    int _currentLevelMenu = 0;
};

}  // namespace mh
