#pragma once
// The planet flight's level manager: fixes the level counter, switches the
// tutorial hand on for level 1, shows the level caption and the coin total,
// stores each coin as it comes, and shows the level-complete or restart
// panel when the flyer reaches the finish box or hits an obstacle.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/text_label.h"
#include "shell/coin_counter.h"
#include "shell/crash_effect.h"
#include "shell/end_panels.h"
#include "shell/level_store.h"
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

    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _levelRestart;
    Ref<TextLabel> coinText;
    Ref<TextLabel> levelText;
    Ref<CrashEffect> crashEffect;  // debris and a shake where the flyer hit
    std::string crashReason;       // the restart panel's reason: the flyer hit an obstacle
    Ref<EducationGame6MovePlanet> educationGame;
    int _numberCoin = 0;
    EndPanels endPanels_{_levelComplete, _levelRestart};
    CoinCounter coins_{keys::CoinGame6, coinText, _numberCoin};
};

}  // namespace mh
