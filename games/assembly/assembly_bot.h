#pragma once
// The truck-assembly bot. It looks at the screen as a player does (where
// each loose part lies and where its outline is on the truck), then presses
// on the part a little off its middle, drags it onto the outline and lets
// go. It never calls game code.
#include <string>
#include <vector>

namespace mh {

class Harness;

struct AssemblyBotLevel {
    int level = 0;
    bool won = false;
    int taps = 0;  // presses made
    int partsPlaced = 0;
    double seconds = 0;   // game time from the scene load to the panel
    std::string panel;    // the end panel that showed ("LevelComplete"), empty if none
    std::string problem;  // why it was not won
};

// variant: 1 for "Game1Level", 2 for "Game2Level".
int assemblyLastLevel(int variant);
// Plays one level in `h`: stores the level counter, loads the scene, plays.
AssemblyBotLevel playAssemblyLevel(Harness& h, int variant, int level);
// Plays the level that is on screen now (the scene already started) and
// waits for its end panel.
AssemblyBotLevel assembleShownLevel(Harness& h);
// Every level from 1 to the last, in one harness.
std::vector<AssemblyBotLevel> playAllAssemblyLevels(Harness& h, int variant);

}  // namespace mh
