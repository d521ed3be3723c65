#pragma once
// The runner's level manager: the rider's events become the level-complete
// and restart panels and the coin count; the vehicle controller's event
// becomes the speed read-out.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "shell/coin_counter.h"
#include "shell/crash_effect.h"
#include "shell/end_panels.h"
#include "shell/level_store.h"

namespace mh {

class GameManagerGame3 final : public Component {
public:
    static void describe(TypeInfo<GameManagerGame3>& t);

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void SpeedСount();  // SpeedCount, with a Cyrillic С
    void CoinСount();   // CoinCount, with a Cyrillic С
    void LevelComplete();
    void LevelRestart();
    // Feedback: the player sees and hears why the car went back, and each coin pops.
    void Respawned();

    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _levelRestart;
    Ref<TextLabel> coinText;
    Ref<TextLabel> speedCaunt;     // plain spelling: speedCount
    Ref<Image> respawnFade;        // a full-screen image, clear; flashes when the car is put back
    Ref<CrashEffect> crashEffect;  // debris and a shake where the car hit the contact box
    std::string crashReason;       // the restart panel's reason: the car hit a contact box
    int _numberCoin = 0;
    EndPanels endPanels_{_levelComplete, _levelRestart};
    CoinCounter coins_{keys::CoinGame3, coinText, _numberCoin};
};

}  // namespace mh
