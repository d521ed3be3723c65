#pragma once
// The planet flight's level manager: fixes the level counter, switches the
// tutorial hand on for level 1, shows the level caption and the coin total,
// stores each coin as it comes, and shows the level-complete or restart
// panel when the flyer reaches the finish box or hits an obstacle.
#include "engine/core/component.h"
#include "engine/ui/text_label.h"
#include "shell/tutorial_hand.h"

namespace mh {

template <class C>
class TypeInfo;

class GameManagerGame6Planet final : public Component {
public:
    static void describe(TypeInfo<GameManagerGame6Planet>& t);

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void CoinСount();  // CoinCount, with a Cyrillic С
    void LevelComplete();
    void LevelRestart();
    // One panel per level: the first outcome stands.
    void showPanel(SceneObject* panel);

    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _levelRestart;
    Ref<TextLabel> coinText;
    Ref<TextLabel> levelText;
    Ref<EducationGame6MovePlanet> educationGame;
    int _numberCoin = 0;
    bool panelShown_ = false;
};

}  // namespace mh
