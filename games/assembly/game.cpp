// The truck assembly: what the rest of the project knows of it (games/registry.h).
#include "games/registry.h"

#include "games/assembly/assembly.h"
#include "games/assembly/part_bottom.h"

namespace mh {

MH_DECLARE_GAME(assembly) {
    GameModule& game = registry.game("assembly");
    game.about = "truck assembly 1 and 2: drag the parts onto the truck";
    game.registerTypes = registerAssemblyTypes;
    game.resetForTests = [] {
        PartBottom::OnPartSum.clear();
    };
    game.generators = {"tools/levelgen/assembly_levels.py"};
    // Progress: the levels before the stored one marked done, the way on labelled.
    game.screenshots.push_back({.name = "truck_menu",
                                .scene = "Game1Menu",
                                .seconds = 0.5,
                                .playOptions = {"--set", "levelTruckGame1=6"},
                                .checks = {"--min-buttons", "16", "--label", "Continue"}});
    // The second menu on its second page.
    game.screenshots.push_back({.name = "truck_menu2",
                                .scene = "Game2Menu",
                                .seconds = 0.5,
                                .playOptions = {"--set", "levelTruckGame2=14"},
                                .checks = {"--label", "Continue"}});
    // Level 1 mid-play: one part on the truck, another in the finger.
    game.screenshots.push_back({.name = "level",
                                .scene = "Game1Level",
                                .seconds = 1.2,
                                .playOptions = {"--set", "levelTruckGame1=1"},
                                .timelineTool = {"tools/screens/mid_play_script.py", "1", "1", "450", "800"},
                                .checks = {"--label", "Level"}});
}

}  // namespace mh
