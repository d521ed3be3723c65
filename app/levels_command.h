#pragma once
// `minihaul levels [GAME...] [--check] [--seeds N] [--screen WxH] [--content DIR]`:
// every level of every game that declares its levels (games/registry.h,
// LevelsEntry), played by three players through input alone: idle (starts
// the level, then nothing), naive (random play within the game's controls,
// N seeds a level) and expert (the game's bot). Prints a table a game and,
// with --check, fails on every rule a game breaks (docs/levels.md has the
// rules and their margins). GAME names a level set ("assembly1", "shooter").
//
// Returns 0, 1 when --check found a broken rule or a run could not be
// played, 2 for a bad option.
int commandLevels(int argc, char** argv);
