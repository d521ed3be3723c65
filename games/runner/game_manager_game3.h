#pragma once
// The runner's level manager: the rider's events become the level-complete
// and restart panels and the coin count; the vehicle controller's event
// becomes the speed read-out.
#include <string>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace mh {

class GameManagerGame3 final : public Component {
public:
    static void describe(TypeInfo<GameManagerGame3>& t);

    // The read-out of the cap: the general float format, so 37 prints
    // without decimals and 37.2 as itself.
    static std::string speedText(float value);
    // Halves to the even neighbour (36.5 is 36, 37.5 is 38).
    static float roundHalfEven(float value);

private:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void SpeedСount();  // SpeedCount, with a Cyrillic С
    void CoinСount();   // CoinCount, with a Cyrillic С
    void LevelComplete();
    void LevelRestart();
    void showEnd(SceneObject* panel);
    // Feedback: the player sees and hears why the car went back, and each coin pops.
    void Respawned();

    Ref<SceneObject> _levelComplete;
    Ref<SceneObject> _levelRestart;
    Ref<TextLabel> coinText;
    Ref<TextLabel> speedCaunt;  // plain spelling: speedCount
    Ref<Image> respawnFade;     // a full-screen image, clear; flashes when the car is put back
    int _numberCoin = 0;
    bool _ended = false;  // an end panel is showing
};

}  // namespace mh
