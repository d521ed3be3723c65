/*
 * Gives the bots their shared harness and level loop. The content folder is read when a harness is
 * built, so setBotContent has to run before botHarness or playBotLevels. One harness serves all
 * the levels of a run, so each play callback has to set up its own level.
 */
#include "bots/level_loop.h"

#include <cstdio>
#include <utility>

#include "engine/input/input.h"
#include "engine/runtime/harness.h"
#include "games/register.h"

namespace mh {

namespace {
std::string& contentDir() {
    static std::string dir;
    return dir;
}
}  // namespace

void setBotContent(std::string dir) {
    contentDir() = std::move(dir);
}

const std::string& botContent() {
    return contentDir();
}

std::unique_ptr<Harness> botHarness(Vec2 screen) {
    registerGameTypes();
    auto h = std::make_unique<Harness>(botContent());
    if (!h->ok()) {
        std::fprintf(stderr, "minihaul: %s\n", h->error().c_str());
        return nullptr;
    }
    // After the harness: a new harness starts on the default screen.
    Input::setScreenSize(screen);
    return h;
}

int playBotLevels(const BotLevels& levels, int level, Vec2 screen, const std::function<bool(Harness&, int)>& play) {
    // With levels 1 to 100, asking for 101 stops here, before any content is loaded.
    if (level != -1 && !levels.outOfRange.empty() && (level < levels.first || level > levels.last)) {
        std::fprintf(stderr, "minihaul: %s\n", levels.outOfRange.c_str());
        return 1;
    }
    const std::unique_ptr<Harness> h = botHarness(screen);
    if (!h) return 1;
    const int first = level == -1 ? levels.first : level;
    const int last = level == -1 ? levels.last : level;
    int played = 0, won = 0;
    for (int n = first; n <= last; ++n) {
        ++played;
        if (play(*h, n)) ++won;
    }
    std::printf("%s: %d of %d %s won\n", levels.game.c_str(), won, played, levels.unit);
    // An empty range plays nothing and returns 0, since 0 equals 0.
    return won == played ? 0 : 1;
}

}  // namespace mh
