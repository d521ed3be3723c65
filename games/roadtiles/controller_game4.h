#pragma once
// The road-tile puzzle's level controller. It builds the level when its
// object wakes, collects the route tiles (tagged "Track") and counts how many
// stand right; when the count equals the number of route tiles the route is
// complete: the process-wide moveTruckPlayer flag lets the truck drive, and
// the truck calls LevelComplete() at its last marker.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/scene_data.h"
#include "engine/ui/text_label.h"

namespace mh {

template <class C>
class TypeInfo;

class ControllerGame4 final : public Component {
public:
    static void describe(TypeInfo<ControllerGame4>& t);

    // Tiles and the truck find the controller on the object of this name.
    static constexpr std::string_view kObjectName = "LevelController";

    // True once the route is complete and until the truck has arrived.
    // Process-wide; cleared when each scene starts.
    static inline bool moveTruckPlayer = false;

    void CauntTrackPlus();   // plain spelling: CountTrackPlus
    void CauntTrackMinus();  // plain spelling: CountTrackMinus
    void LevelComplete();
    // Diagnostic: the number of route tiles and the count, to the log.
    void PrintCaunt();  // plain spelling: PrintCount

    int sumTrack() const { return sumTrack_; }
    int routeTiles() const { return static_cast<int>(_trackMove.size()); }
    const std::vector<Template>& levelTable() const { return _levelGame; }
    SceneObject* levelObject() const { return newlevelGame.get(); }

private:
    void onWake() override;
    void onStart() override;

    // Collects the route tiles and clears the flag, once per scene. The
    // tiles built in the wake step start before this component does, so
    // the first tile report does it if the start step has not yet.
    void collectRoute();
    void completionTest();

    std::vector<Ref<SceneObject>> _trackMove;
    std::vector<Ref<SceneObject>> _trackModel;
    int sumTrack_ = 0;
    Ref<TextLabel> levelCauntText;  // plain spelling: levelCountText
    Ref<SceneObject> _levelComplete;
    Ref<TextLabel> levelCompleteText;  // in the scene data; the next-level panel writes its own label
    Ref<SceneObject> _buildPoint;
    Ref<SceneObject> newlevelGame;
    Ref<SceneObject> newpoleGame;  // never set (pole: field)
    std::vector<Template> _levelGame;
    bool collected_ = false;
};

}  // namespace mh
