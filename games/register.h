#pragma once
// Registers the shell's and every linked game's component types, enumerations
// and content checks with the engine (once), from the game registry
// (games/registry.h).
namespace mh {
void registerGameTypes();
}
