// The fixture game's bot: taps the target until it is won, through input only.
#include <cstdio>

#include "bots/level_loop.h"
#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "engine/ui/ui_rect.h"
#include "games/registry.h"
#include "shell/level_store.h"

namespace mh {

namespace {

bool playTiny(Harness& h) {
    if (!h.loadScene("TinyGame")) return false;
    h.step(1);
    SceneObject* target = h.find("Canvas/Target");
    // A missing object or one without a UiRect both end as null here, and the level counts as
    // lost.
    const UiRect* rect = target ? target->getComponent<UiRect>() : nullptr;
    if (!rect) return false;
    // The key is read before each tap, so tapping stops as soon as the win is stored. The limit of
    // 10 ends the loop if taps never land; with the default goal of 3 hits it leaves room to
    // spare.
    for (int tap = 0; tap < 10 && readKey("TinyGameWon") != 1; ++tap) {
        Input::pushTap(rect->rect().center());
        h.step(2);
    }
    return readKey("TinyGameWon") == 1;
}

int runTinyBot(int level, Vec2 screen) {
    const BotLevels levels{"tiny", 1, 1, "tiny has level 1 only"};
    return playBotLevels(levels, level, screen, [](Harness& h, int n) {
        const bool won = playTiny(h);
        std::printf("tiny level %d: %s\n", n, won ? "won" : "LOST");
        return won;
    });
}

}  // namespace

MH_DECLARE_BOTS(tiny) {
    registry.addBot("tiny", {.name = "tiny", .about = "the fixture game: taps the target", .play = runTinyBot});
}

}  // namespace mh
