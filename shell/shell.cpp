/*
 * Makes the shell's component types and sound kinds known to the engine by name, and hands the
 * shell's content checks to the validators. Scene data refers to a component by its registered
 * string, so this has to run before a scene that uses these types is loaded. A static flag makes a
 * repeat call return at once.
 */
#include "shell/shell.h"

#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "shell/content_checks.h"
#include "shell/button_manager.h"
#include "shell/coin_flight.h"
#include "shell/crash_effect.h"
#include "shell/end_card.h"
#include "shell/first_play_hint.h"
#include "shell/hub_progress.h"
#include "shell/level_end.h"
#include "shell/level_menu.h"
#include "shell/level_progress.h"
#include "shell/move_menu.h"
#include "shell/mute_button.h"
#include "shell/pop_in.h"
#include "shell/sound_manager.h"
#include "shell/tutorial_hand.h"

namespace mh {

void registerShellTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work begins; it also keeps the three validators at the end from being added
    // twice.
    done = true;
    registerEnum<FxTypes>({{"BUTTONPRESS", FxTypes::BUTTONPRESS},
                           {"GAMEOVER", FxTypes::GAMEOVER},
                           {"GAMEWIN", FxTypes::GAMEWIN},
                           {"PLACEPART", FxTypes::PLACEPART},
                           {"MOTOR", FxTypes::MOTOR},
                           {"SIGNAL", FxTypes::SIGNAL},
                           {"COIN", FxTypes::COIN},
                           {"BOX", FxTypes::BOX},
                           {"OIL", FxTypes::OIL},
                           {"CARBREAK", FxTypes::CARBREAK},
                           {"TRUCKCRASH", FxTypes::TRUCKCRASH},
                           {"CUBEFINISH", FxTypes::CUBEFINISH},
                           {"CUBECOLOR", FxTypes::CUBECOLOR},
                           {"BOMBACUBE", FxTypes::BOMBACUBE}});
    registerType<SoundManager>("SoundManager");
    registerType<SoundButton>("SoundButton");
    registerType<ButtonManager>("ButtonManager");
    registerType<MoveMenu>("MoveMenu");
    // One of these calls may cover several types: registerTutorialHand registers one type per row
    // of kEducationRows and then HandMove.
    registerLevelMenus();
    registerLevelEndButtons();
    registerLevelProgressBars();
    registerTutorialHand();
    registerFirstPlayHint();
    registerPopIn();
    registerCrashEffect();
    registerCoinFlight();
    registerMuteButton();
    registerHubProgress();
    registerEndCard();
    // The function itself is passed here, not the result of a call.
    ContentValidators::add("scene names", checkSceneNames);
    ContentValidators::add("hub progress", checkHubProgress);
    ContentValidators::add("end cards", checkEndCards);
}

}  // namespace mh
