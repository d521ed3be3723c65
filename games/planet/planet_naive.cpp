#include "games/planet/planet_naive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bots/level_loop.h"
#include "shell/level_store.h"

namespace mh {

namespace {

// A thumb's pace: a hold of a fifth of a second to a second and a half, a
// drag of up to a quarter second between holds.
constexpr double kHoldMin = 0.2, kHoldMax = 1.5, kDragMax = 0.25;
constexpr int kSeedsPerLevel = 20;

}  // namespace

std::string NaiveThumb::prepare(const SceneObject&, const Planeta_PlayerController&) {
    to_ = {};
    spanEnd_ = -1;
    return {};
}

double NaiveThumb::unit() {
    // The top 53 bits as a fraction: the same on every standard library,
    // where uniform_real_distribution is not.
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

void NaiveThumb::nextSpan(double now) {
    const double angle = unit() * 2 * kPi;
    const double reach = 0.2 + 0.8 * unit();
    from_ = to_;
    to_ = {static_cast<float>(std::cos(angle) * reach), static_cast<float>(std::sin(angle) * reach)};
    dragStart_ = now;
    dragEnd_ = now + kDragMax * unit();
    spanEnd_ = dragEnd_ + kHoldMin + (kHoldMax - kHoldMin) * unit();
}

Vec2 NaiveThumb::steer(Vec3, double seconds) {
    if (seconds >= spanEnd_) nextSpan(seconds);
    if (seconds >= dragEnd_) return to_;
    const float f = static_cast<float>((seconds - dragStart_) / (dragEnd_ - dragStart_));
    return from_ + (to_ - from_) * f;
}

NaiveShare flyNaive(Harness& h, int level, int seeds) {
    NaiveShare share;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Each level its own thumbs, so that levels alike in their tiles still
        // meet different players.
        NaiveThumb thumb(static_cast<std::uint64_t>(level) * 1000 + static_cast<std::uint64_t>(seed));
        const PlanetBotLevel r = playPlanetLevel(h, level, thumb);
        ++share.flights;
        share.won += r.won ? 1 : 0;
        share.longest = std::max(share.longest, r.seconds);
    }
    return share;
}

int runPlanetNaive(int level, Vec2 screen) {
    const int last = lastLevelOf(keys::Game6MovePlanet);
    BotLevels levels{"planet-naive", 1, last, "planet has levels 1-" + std::to_string(last)};
    levels.unit = "levels (half the flights or more)";
    NaiveShare all;
    const int status = playBotLevels(levels, level, screen, [&](Harness& h, int n) {
        const NaiveShare s = flyNaive(h, n, kSeedsPerLevel);
        all.flights += s.flights;
        all.won += s.won;
        all.longest = std::max(all.longest, s.longest);
        std::printf("planet level %3d: naive won %2d of %d  longest %5.2f s\n", n, s.won, s.flights, s.longest);
        return 2 * s.won >= s.flights;
    });
    std::printf("planet-naive: %d of %d flights won (%.1f%%), the longest %.2f s\n", all.won, all.flights,
                all.flights ? 100.0 * all.won / all.flights : 0.0, all.longest);
    return status;
}

}  // namespace mh
