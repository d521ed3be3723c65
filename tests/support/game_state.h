#pragma once
// The one reset of what outlives a harness: each game's process-wide events,
// the input queue and the log. Every game fixture calls it before and after
// a test, so no test hears another's subscribers.
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "games/assembly/part_bottom.h"
#include "games/runner/car_controller.h"
#include "games/runner/touch_hold_accelerate.h"

namespace mh::test {

inline void resetGameState() {
    PartBottom::OnPartSum.clear();
    TouchHoldAccelerate::OnGameOver.clear();
    TouchHoldAccelerate::OnGameRestart.clear();
    TouchHoldAccelerate::OnCoin.clear();
    CarController::OnSpeed.clear();
    CarController::m_Topspeed = 0;
    CarController::NoOfGears = 5;
    Input::reset();
    Log::clear();
}

}  // namespace mh::test
