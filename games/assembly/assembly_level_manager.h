#pragma once
// The level manager of the truck-assembly puzzle, written once for both
// variants: GameManagerGame1 and GameManagerGame2 are this class with their
// row of the variant table (the stored key, whether there is a plate).
//
// Start: show the level number, reset the count, build the level's truck.
// Each snapped part (PartBottom::OnPartSum) counts and fills the bar; when
// the count reaches _endPart, the level-complete panel and the confetti come
// half a second later.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/data/scene_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace mh {

struct AssemblyVariant {
    std::string_view levelKey;  // the level counter in the preferences store
    int lastLevel;              // the table holds one element more: element 0 is no level
    bool hasPlate;              // the background plate, plitaFon
};

class AssemblyLevelManager : public Component {
public:
    // Shows the level-complete state; reached by the manager's own by-name
    // call, 0.5 s after the last part.
    void LevelComplete();

    const AssemblyVariant& variant() const { return variant_; }

protected:
    explicit AssemblyLevelManager(const AssemblyVariant& variant) : variant_(variant) {}

    // The fields both variants share, in declaration order; the plate only
    // where the variant has one.
    template <class Self>
    static void describeFields(TypeInfo<Self>& t);
    template <class Self, class M>
    static void field(TypeInfo<Self>& t, const char* name, M AssemblyLevelManager::*member) {
        t.field(name, static_cast<M Self::*>(member));
    }

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void OnSizeUpdated();
    void BildLevel();  // plain spelling: BuildLevel

    Ref<SceneObject> _buildPoint;
    Ref<SceneObject> newlevelGame;
    std::vector<Template> _levelGame;
    Ref<TextLabel> leveText;  // plain spelling: levelText
    Ref<TextLabel> startText;
    Ref<TextLabel> endText;
    Ref<Image> uiFillImage;
    Ref<SceneObject> plitaFon;  // plita fon: the background plate
    std::vector<Ref<SceneObject>> confettiExplosion;
    int _endPart = 0;
    Ref<SceneObject> _levelComplete;
    int _startPart = 0;

private:
    void showConfetti(bool shown);
    void updateFill();

    const AssemblyVariant& variant_;
};

template <class Self>
void AssemblyLevelManager::describeFields(TypeInfo<Self>& t) {
    field(t, "_buildPoint", &AssemblyLevelManager::_buildPoint);
    field(t, "_levelGame", &AssemblyLevelManager::_levelGame);
    field(t, "leveText", &AssemblyLevelManager::leveText);
    field(t, "startText", &AssemblyLevelManager::startText);
    field(t, "endText", &AssemblyLevelManager::endText);
    field(t, "uiFillImage", &AssemblyLevelManager::uiFillImage);
    if (Self::kVariant.hasPlate) field(t, "plitaFon", &AssemblyLevelManager::plitaFon);
    field(t, "confettiExplosion", &AssemblyLevelManager::confettiExplosion);
    field(t, "_endPart", &AssemblyLevelManager::_endPart);
    field(t, "_levelComplete", &AssemblyLevelManager::_levelComplete);
    t.method("LevelComplete", &Self::LevelComplete);
}

}  // namespace mh
