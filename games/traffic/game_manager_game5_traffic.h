#pragma once
// The traffic run's level manager: waits for the tap that starts the run,
// keeps the coin total and the speed read-out, and shows the level-end
// panel when the car crashes or reaches the finish.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/text_label.h"
#include "shell/coin_counter.h"
#include "shell/crash_effect.h"
#include "shell/end_panels.h"
#include "shell/level_store.h"

namespace mh {

template <class T>
class TypeInfo;

class GameManagerGame5Traffic final : public Component {
public:
    static void describe(TypeInfo<GameManagerGame5Traffic>& t);

    static constexpr float kCompletePause = 2;  // seconds from the finish to the panel

    // Raised by the tap that starts the run.
    static inline Event OnStartGame;

    // Starts the run; the tap-to-play control calls it.
    void StartGameTraffic();

    // Which panel the level ended with, if any: the first outcome stands.
    using Outcome = EndPanels::Outcome;
    Outcome outcome() const { return endPanels_.outcome(); }

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void LevelCompletePause();
    void LevelComplete();
    void LevelRestart();
    void CoinСount();   // CoinCount, with a Cyrillic С
    void SpeedСount();  // SpeedCount, with a Cyrillic С

    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _levelRestart;
    Ref<SceneObject> _taptoPlay;
    Ref<SceneObject> _taptoStopCar;
    Ref<TextLabel> coinText;
    Ref<TextLabel> speedCaunt;     // plain spelling: speedCount
    Ref<CrashEffect> crashEffect;  // debris and a shake where the car was hit
    std::string crashReason;       // the restart panel's reason: the car touched an obstacle
    int _numberCoin = 0;
    EndPanels endPanels_{_levelComplete, _levelRestart};
    CoinCounter coins_{keys::CoinGame5, coinText, _numberCoin};
};

}  // namespace mh
