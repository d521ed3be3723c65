#pragma once
// The parking game's level manager. It counts the trucks of the level, the
// trucks that parked in their own spots and the trucks that finished their
// drive; when the last truck finishes it shows the level-complete panel
// 1.5 s later if all parked, else the restart panel at once; a crash shows
// the restart panel 1 s later. Coins go straight into the stored total.
// A level shows one end panel: the first outcome stands, and the restart
// panel says which loss it was (a crash, or a truck not in its spot).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text_label.h"
#include "shell/coin_counter.h"
#include "shell/crash_effect.h"
#include "shell/end_panels.h"
#include "shell/level_store.h"

namespace mh {

template <class C>
class TypeInfo;
class EducationBase;

class GameManagerGame11DrawDrive final : public Component {
public:
    static void describe(TypeInfo<GameManagerGame11DrawDrive>& t);

    static constexpr float kWinPause = 1.5f;
    static constexpr float kCrashPause = 1.0f;

    using Outcome = EndPanels::Outcome;

    void LevelComplete();
    void LevelRestart();

    int trucks() const { return _startcountTruck; }
    int parked() const { return _finishcountTruck; }
    int finished() const { return _movefinishTruck; }
    int coins() const { return _numberCoin; }
    Outcome outcome() const { return endPanels_.outcome(); }

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void LevelCompletePause();
    void LevelFinish();
    void LevelRestartPause();
    void CoinСount();  // CoinCount, with a Cyrillic С

    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _levelRestart;
    Ref<TextLabel> levelText;
    Ref<TextLabel> coinText;
    Ref<CrashEffect> crashEffect;  // debris and a shake where two trucks, or a truck and a barrier, met
    std::vector<Ref<SceneObject>> _countTruck;
    int _startcountTruck = 0;
    int _finishcountTruck = 0;
    int _movefinishTruck = 0;
    Ref<EducationBase> educationGame;
    int _numberCoin = 0;
    std::string crashReason;   // a truck touched a barrier or another truck
    std::string missedReason;  // the last truck finished with a truck not in its spot
    EndPanels endPanels_{_levelComplete, _levelRestart};
    CoinCounter coins_{keys::CoinGame11, coinText, _numberCoin};
};

}  // namespace mh
