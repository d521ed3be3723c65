#pragma once
// Registers every game's component types, validators and bots with the engine.
namespace mh {
void registerGameTypes();
}
