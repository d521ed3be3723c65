#pragma once
// The box-clearing level controller. It builds the level in the wake-up step
// (element [level] of _levelGame at the build point), counts the boxes
// tagged "BoxRemov", keeps the box label and bar up to date while the level
// is open, counts the physics steps in which the loader touched the platform
// or the road, and decides each time the loader rests: won after a touch of
// the platform and none of the road, lost after a touch of the road or once
// the loader has left its sideways band.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "games/clearbox/loader_contact.h"

namespace mh {

template <class C>
class TypeInfo;

class LevelController final : public Component {
public:
    static void describe(TypeInfo<LevelController>& t);

    static constexpr int kLastLevel = 20;
    static constexpr float kCompleteDelay = 1;

    // Process-wide, as the loader reads the outcome flag; reset at each start.
    static inline int _cauntBox = 0;          // plain spelling: _countBox
    static inline bool _levelPobeda = false;  // pobeda: victory; set by either outcome

    void LevelComplete();
    void LevelRestart();

    int platformSteps() const { return _cauntPlatformaEnter; }
    int roadSteps() const { return _cauntEventDoroga; }
    std::size_t boxesAtStart() const { return _clearBox.size(); }

private:
    void onWake() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onPhysicsStep() override;

    void OnLoaderPlatforma();
    void OnLoaderPlatformaExit();
    void OnLoaderDoroga();
    void ControlBlowNew();
    void showBoxes();

    Ref<Doroga> _doroga;
    Ref<Platforma> _platforma;
    float _coeficBox = 0;  // plain spelling: _coefficientBox
    bool _loaderPlatformaEnter = false;
    bool _loaderPlatformaExit = false;
    bool _loaderDoroga = false;
    int _cauntPlatformaEnter = 0;  // plain spelling: _countPlatformaEnter
    int _cauntPlatformaExit = 0;   // plain spelling: _countPlatformaExit
    int _cauntEventDoroga = 0;     // plain spelling: _countEventDoroga
    std::vector<Ref<SceneObject>> _clearBox;
    Ref<Image> uiFillImage;
    Ref<TextLabel> uiStartText;
    Ref<TextLabel> uiEndText;
    Ref<TextLabel> levelCompleteText;
    Ref<SceneObject> _levelRestart;
    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _buildPoint;
    Ref<SceneObject> newlevelGame;
    std::vector<Template> _levelGame;
    Ref<TextLabel> levelCauntText;  // plain spelling: levelCountText
    Ref<SceneObject> _tapText;
    Ref<SceneObject> _moveText;
};

}  // namespace mh
