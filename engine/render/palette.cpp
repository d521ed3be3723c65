/*
 * Picks a fixed set of colours for a scene from its name and offers small colour sums.
 * paletteForScene() walks an ordered rule table and returns the entry of the first rule that
 * matches, or the hub's when none does. The returned reference points into a constant table that
 * lasts as long as the program, so a caller may keep its address, as the renderer does for a
 * frame. The helpers work on plain channel values and do not clamp their results.
 */
#include "engine/render/palette.h"

#include <array>

namespace mh {

namespace {

// Takes channels of 0-255 and gives an opaque colour; dividing by a float keeps the fraction, so
// 170 becomes about 0.667.
constexpr Color rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Index 0 is the hub; 1-11 the mini-games by number.
const std::array<Palette, 12> kPalettes = {{
    {"hub", rgb(72, 152, 236), rgb(150, 214, 255), rgb(255, 255, 255), rgb(255, 170, 40), rgb(255, 255, 255),
     rgb(30, 48, 80), rgb(255, 210, 60)},
    {"truck assembly", rgb(120, 200, 250), rgb(230, 246, 255), rgb(255, 250, 240), rgb(255, 140, 30),
     rgb(255, 255, 255), rgb(40, 50, 70), rgb(90, 200, 80)},
    {"truck assembly 2", rgb(255, 190, 120), rgb(255, 236, 200), rgb(255, 250, 240), rgb(230, 80, 60),
     rgb(255, 255, 255), rgb(70, 40, 30), rgb(60, 180, 120)},
    {"car runner", rgb(90, 180, 255), rgb(200, 240, 210), rgb(255, 255, 255), rgb(40, 170, 90), rgb(255, 255, 255),
     rgb(20, 50, 40), rgb(255, 200, 0)},
    {"space shooter", rgb(10, 12, 40), rgb(50, 30, 90), rgb(40, 40, 80), rgb(120, 80, 255), rgb(255, 255, 255),
     rgb(230, 230, 255), rgb(0, 230, 255)},
    {"road tiles", rgb(130, 210, 130), rgb(220, 245, 200), rgb(255, 255, 250), rgb(60, 140, 220), rgb(255, 255, 255),
     rgb(30, 60, 30), rgb(250, 200, 40)},
    {"box clearing", rgb(250, 160, 180), rgb(255, 225, 235), rgb(255, 250, 252), rgb(240, 90, 130), rgb(255, 255, 255),
     rgb(80, 30, 50), rgb(120, 200, 255)},
    {"traffic run", rgb(120, 190, 240), rgb(210, 230, 245), rgb(255, 255, 255), rgb(250, 120, 40), rgb(255, 255, 255),
     rgb(30, 40, 60), rgb(60, 200, 100)},
    {"planet flight", rgb(30, 20, 70), rgb(140, 70, 160), rgb(60, 40, 100), rgb(250, 110, 180), rgb(255, 255, 255),
     rgb(250, 240, 255), rgb(255, 220, 80)},
    {"parking", rgb(110, 200, 220), rgb(220, 245, 245), rgb(255, 255, 255), rgb(30, 160, 170), rgb(255, 255, 255),
     rgb(20, 60, 70), rgb(255, 170, 40)},
    {"arena", rgb(200, 120, 60), rgb(250, 220, 170), rgb(255, 248, 235), rgb(200, 60, 40), rgb(255, 255, 255),
     rgb(60, 30, 20), rgb(255, 210, 60)},
    {"obstacles", rgb(120, 120, 230), rgb(210, 210, 255), rgb(255, 255, 255), rgb(90, 90, 220), rgb(255, 255, 255),
     rgb(30, 30, 70), rgb(255, 200, 60)},
}};

}  // namespace

const Palette& paletteForScene(std::string_view name) {
    // The scene names of the build are not uniform ("Game2_SpaceShooter" is
    // not the second truck game), so a game's own word wins over its number.
    struct Rule {
        std::string_view key;
        bool prefix;
        // An index into kPalettes, so it must stay below 12.
        std::size_t palette;
    };
    // Order matters, because the first hit wins. The words stand before the numbers, so
    // "Game2_SpaceShooter" gets 4 and not 2, and "Game11" stands before "Game1", which is a prefix
    // of it.
    static constexpr Rule kRules[] = {
        {"SpaceShooter", false, 4}, {"TrafficRun", false, 7}, {"ClearBox", false, 6},  {"MovePlanet", false, 8},
        {"DrawDrive", false, 9},    {"Parking", false, 9},    {"petnashki", false, 5}, {"Arena", false, 10},
        {"Obstacle", false, 11},    {"Game11", true, 9},      {"Game1", true, 1},      {"Game2", true, 2},
        {"Game3", true, 3},         {"Game4", true, 5},       {"Game5", true, 6},      {"Game6", true, 8},
    };
    for (const Rule& r : kRules) {
        // Matching is case-sensitive. substr() stops at the end of a shorter name, so a name
        // shorter than the key simply fails to match.
        bool hit = r.prefix ? name.substr(0, r.key.size()) == r.key : name.find(r.key) != std::string_view::npos;
        if (hit) return kPalettes[r.palette];
    }
    return kPalettes[0];
}

// Up to 1 the factor multiplies; above 1 it moves each channel that far towards white. A channel
// of 0.5 becomes 0.45 at 0.9 and 0.56 at 1.12, and 2 gives full white.
Color shade(Color c, float f) {
    auto ch = [f](float v) { return f <= 1 ? v * f : v + (1 - v) * (f - 1); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Blends alpha along with the colour; t of 0 gives a and 1 gives b, and a t outside that range
// runs past them.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float luminance(Color c) {
    // The Rec. 709 weights add up to 1, so white gives 1. Alpha has no part in it.
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace mh
