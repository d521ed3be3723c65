#pragma once
// Level manager of the second truck-assembly variant (scene "Game2Level").
#include "games/assembly/assembly_level_manager.h"

namespace mh {

class GameManagerGame2 final : public AssemblyLevelManager {
public:
    static const AssemblyVariant kVariant;  // "levelTruckGame2", levels 1-21, no plate
    static void describe(TypeInfo<GameManagerGame2>& t);
    GameManagerGame2() : AssemblyLevelManager(kVariant) {}
};

}  // namespace mh
