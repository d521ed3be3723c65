#pragma once
// `minihaul games`: the game registry (games/registry.h), for people and for
// the scripts that loop over the games instead of naming them.
//
//   minihaul games                  one line a game: its name, what it is, its bots
//   minihaul games --ci             what CI runs for the games, one step a line:
//                                   "check GENERATOR" (run it with --check), "bot NAME OPTIONS..."
//   minihaul games --screenshots    the screenshot check's pictures, one a line, as shell words:
//                                   NAME SCENE SECONDS [PLAY OPTIONS...] -- [CHECKS...], where a
//                                   timeline is --timeline-file PATH or --timeline-tool TOOL ARGS... --
//
// Returns 0, or 2 for a bad option.
int commandGames(int argc, char** argv);
