#pragma once
// The fourteen sound effects of the game. The numbers are fixed: scene data
// and by-name calls pass them as plain integers.
namespace mh {

enum class FxTypes {
    BUTTONPRESS = 0,
    GAMEOVER = 1,
    GAMEWIN = 2,
    PLACEPART = 3,
    MOTOR = 4,
    SIGNAL = 5,
    COIN = 6,
    BOX = 7,
    OIL = 8,
    CARBREAK = 9,  // plain spelling: CARBRAKE
    TRUCKCRASH = 10,
    CUBEFINISH = 11,
    CUBECOLOR = 12,
    BOMBACUBE = 13,
};

inline constexpr int kFxTypeCount = 14;

}  // namespace mh
