// The truck-assembly levels as `minihaul levels` plays them: idle never
// places a part; naive drags a part (or anything) to an outline (or anywhere) at random;
// the expert is the assembly bot. Nothing loses a level.
#include <string>
#include <vector>

#include "bots/level_players.h"
#include "engine/core/scene.h"
#include "engine/runtime/harness.h"
#include "games/assembly/assembly_bot.h"
#include "games/assembly/game_manager_game1.h"
#include "games/assembly/game_manager_game2.h"
#include "games/assembly/part_bottom.h"
#include "games/registry.h"

namespace mh {

namespace {

// The loose parts (outlines: false) or the outlines still empty (true),
// where the screen shows them.
template <bool Outlines>
std::vector<Vec2> looseParts(Harness& h) {
    std::vector<Vec2> points;
    h.scene().forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy()) return;
        const PartBottom* p = o.getComponent<PartBottom>();
        if (!p || p->placed() || !p->target()) return;
        Vec2 at;
        if (onScreen((Outlines ? *p->target() : o).transform().position(), at)) points.push_back(at);
    });
    return points;
}

LevelScene assemblyScene(int variant) {
    const AssemblyVariant& v = variant == 2 ? GameManagerGame2::kVariant : GameManagerGame1::kVariant;
    return {.scene = variant == 2 ? "Game2Level" : "Game1Level",
            .levelKey = std::string(v.levelKey),
            .hand = NaiveHand::Drags,
            .bound = 60,
            .targets = looseParts<false>,
            .dropTargets = looseParts<true>};
}

template <int Variant>
LevelRun playAssembly(Harness& h, LevelPlayer player, int level, std::uint64_t seed) {
    if (player != LevelPlayer::Expert) return playLevelAs(h, assemblyScene(Variant), player, level, seed);
    const AssemblyBotLevel r = playAssemblyLevel(h, Variant, level);
    return {.decided = r.won, .won = r.won, .actions = r.taps, .seconds = r.seconds, .problem = r.won ? "" : r.problem};
}

LevelsEntry assemblyLevels(int variant, LevelRun (*play)(Harness&, LevelPlayer, int, std::uint64_t)) {
    return {.name = "assembly" + std::to_string(variant),
            .first = 1,
            .last = assemblyLastLevel(variant),
            .canLose = false,
            .bound = 60,
            .curve = LevelCurve::ExpertActions,
            .play = play};
}

}  // namespace

MH_DECLARE_LEVELS(assembly) {
    registry.addLevels("assembly", assemblyLevels(1, playAssembly<1>));
    registry.addLevels("assembly", assemblyLevels(2, playAssembly<2>));
}

}  // namespace mh
