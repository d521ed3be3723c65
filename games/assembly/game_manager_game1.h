#pragma once
// Level manager of the first truck-assembly variant (scene "Game1Level").
#include "games/assembly/assembly_level_manager.h"

namespace mh {

class GameManagerGame1 final : public AssemblyLevelManager {
public:
    static const AssemblyVariant kVariant;  // "levelTruckGame1", levels 1-32, with the plate
    static void describe(TypeInfo<GameManagerGame1>& t);
    GameManagerGame1() : AssemblyLevelManager(kVariant) {}
};

}  // namespace mh
