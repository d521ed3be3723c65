#pragma once
// `minihaul play`: the game in a desktop window (docs/desktop.md).
//
//   minihaul play [--scene NAME | --scene-file PATH] [--window WxH] [--script FILE] [--seconds T]
//                 [--screenshot OUT.png] [--prefs FILE] [--content DIR]
//                 [--set KEY=INT]... [--seed N] [--no-vsync] [--stats] [--verbose]
//
// Returns the process exit code: 0 after a clean quit, 1 when there is no
// display (and no --screenshot), 2 for bad options or a scene that will not load.
int commandPlay(int argc, char** argv);
