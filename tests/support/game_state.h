#pragma once
// The one reset of what outlives a harness: each game's process-wide events,
// the input queue and the log. Every game fixture calls it before and after
// a test, so no test hears another's subscribers.
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "games/assembly/part_bottom.h"
#include "games/planet/planeta_player_controller.h"
#include "games/runner/car_controller.h"
#include "games/runner/touch_hold_accelerate.h"
#include "games/traffic/game_manager_game5_traffic.h"
#include "games/traffic/move_player_traffic.h"

namespace mh::test {

inline void resetGameState() {
    PartBottom::OnPartSum.clear();
    TouchHoldAccelerate::OnGameOver.clear();
    TouchHoldAccelerate::OnGameRestart.clear();
    TouchHoldAccelerate::OnCoin.clear();
    CarController::OnSpeed.clear();
    CarController::m_Topspeed = 0;
    CarController::NoOfGears = 5;
    Planeta_PlayerController::OnGameOver.clear();
    Planeta_PlayerController::OnGameRestart.clear();
    Planeta_PlayerController::OnCoin.clear();
    MovePlayerTraffic::OnGameOver.clear();
    MovePlayerTraffic::OnGameRestart.clear();
    MovePlayerTraffic::OnCoin.clear();
    GameManagerGame5Traffic::OnStartGame.clear();
    Input::reset();
    Log::clear();
}

}  // namespace mh::test
