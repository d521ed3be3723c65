#pragma once
// The stored keys: every value that survives a scene load or a restart of
// the game is an integer in the preferences store, under one of these keys.
// A key that was never stored reads 0; level counters are 1-based.
//
// Also the shared rule by which a level is built from its template table.
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/scene_data.h"

namespace mh {

namespace keys {
inline constexpr std::string_view levelTruckGame1 = "levelTruckGame1";
inline constexpr std::string_view levelTruckGame2 = "levelTruckGame2";
inline constexpr std::string_view levelTruckGame3 = "levelTruckGame3";
inline constexpr std::string_view CoinGame3 = "CoinGame3";
inline constexpr std::string_view CurrentTruck = "CurrentTruck";
inline constexpr std::string_view HighScoreGame2 = "HighScoreGame2";
inline constexpr std::string_view Game4Petnashki = "Game4Petnashki";  // petnashki: the fifteen puzzle
inline constexpr std::string_view Game5ClearBox = "Game5ClearBox";
inline constexpr std::string_view Game9TrafficRun = "Game9TrafficRun";
inline constexpr std::string_view CoinGame5 = "CoinGame5";
inline constexpr std::string_view Game6MovePlanet = "Game6MovePlanet";
inline constexpr std::string_view CoinGame6 = "CoinGame6";
inline constexpr std::string_view Game11DrawDrive = "Game11DrawDrive";
inline constexpr std::string_view CoinGame11 = "CoinGame11";
inline constexpr std::string_view levelGame4 = "levelGame4";  // read by the box-clearing camera; nobody stores it
// 1 once the sound is muted (the hub's Sound button or the M key), 0 or never stored: sound on.
inline constexpr std::string_view soundMuted = "soundMuted";
// 1 once a game's first-play hint has been shown (FirstPlayHint's storedKey).
inline constexpr std::string_view hintGame1 = "hintGame1";
inline constexpr std::string_view hintGame2 = "hintGame2";
inline constexpr std::string_view hintGame3 = "hintGame3";
inline constexpr std::string_view hintShooter = "hintShooter";
inline constexpr std::string_view hintRoadTiles = "hintRoadTiles";
inline constexpr std::string_view hintClearBox = "hintClearBox";
inline constexpr std::string_view hintTraffic = "hintTraffic";
inline constexpr std::string_view hintPlanet = "hintPlanet";
inline constexpr std::string_view hintParking = "hintParking";
inline constexpr std::string_view hintArena = "hintArena";
inline constexpr std::string_view hintCourse = "hintCourse";
}  // namespace keys

enum class KeyKind { LevelCounter, CoinTotal, CarIndex, HighScore, Unwritten, Flag };

struct StoredKey {
    std::string_view key;
    KeyKind kind;
    // Level counters: the last level; the next-level button stores 1 once
    // the counter goes past it. 0 for keys that do not wrap.
    int lastLevel;
    // Whether the game's first component to start replaces 0 or less by 1.
    bool firstStartRule;
};

inline constexpr StoredKey kStoredKeys[] = {
    {keys::levelTruckGame1, KeyKind::LevelCounter, 32, true},  {keys::levelTruckGame2, KeyKind::LevelCounter, 21, true},
    {keys::levelTruckGame3, KeyKind::LevelCounter, 500, true}, {keys::CoinGame3, KeyKind::CoinTotal, 0, false},
    {keys::CurrentTruck, KeyKind::CarIndex, 0, false},         {keys::HighScoreGame2, KeyKind::HighScore, 0, false},
    {keys::Game4Petnashki, KeyKind::LevelCounter, 16, true},   {keys::Game5ClearBox, KeyKind::LevelCounter, 20, true},
    {keys::Game9TrafficRun, KeyKind::LevelCounter, 20, true},  {keys::CoinGame5, KeyKind::CoinTotal, 0, false},
    {keys::Game6MovePlanet, KeyKind::LevelCounter, 100, true}, {keys::CoinGame6, KeyKind::CoinTotal, 0, false},
    {keys::Game11DrawDrive, KeyKind::LevelCounter, 24, true},  {keys::CoinGame11, KeyKind::CoinTotal, 0, false},
    {keys::levelGame4, KeyKind::Unwritten, 0, false},
    {keys::soundMuted, KeyKind::Flag, 0, false},               {keys::hintGame1, KeyKind::Flag, 0, false},
    {keys::hintGame2, KeyKind::Flag, 0, false},                {keys::hintGame3, KeyKind::Flag, 0, false},
    {keys::hintShooter, KeyKind::Flag, 0, false},              {keys::hintRoadTiles, KeyKind::Flag, 0, false},
    {keys::hintClearBox, KeyKind::Flag, 0, false},             {keys::hintTraffic, KeyKind::Flag, 0, false},
    {keys::hintPlanet, KeyKind::Flag, 0, false},               {keys::hintParking, KeyKind::Flag, 0, false},
    {keys::hintArena, KeyKind::Flag, 0, false},                {keys::hintCourse, KeyKind::Flag, 0, false},
};

// The row of a key, or null for a key the game does not store.
constexpr const StoredKey* storedKey(std::string_view key) {
    for (const StoredKey& k : kStoredKeys)
        if (k.key == key) return &k;
    return nullptr;
}

// The last level of a level counter (0 for any other key).
// (No pointer tests here: g++ under -fsanitize cannot fold them at compile time.)
constexpr int lastLevelOf(std::string_view key) {
    for (const StoredKey& k : kStoredKeys)
        if (k.key == key) return k.kind == KeyKind::LevelCounter ? k.lastLevel : 0;
    return 0;
}

// Reads and stores through the engine's preferences store.
int readKey(std::string_view key);
void storeKey(std::string_view key, int value);

// A level counter as a level is read from it. A value past the counter's
// last level has no level (its table ends there), so it is level 1 and is
// stored so, with a log line, rather than an empty level for good. Values
// below 1 come back as they are: the first-start rules own them.
int readLevel(std::string_view key);

// The first-start rule: a counter of 0 or less becomes 1; read through
// readLevel, so a counter past its last level becomes 1 too. Returns the counter
// as it is afterwards.
int applyFirstStart(std::string_view key);

// The next-level step: the counter goes up by one, and past its last level
// back to 1 (the last level itself is played). Returns the stored value.
int advanceLevel(std::string_view key, int lastLevel);

// The level template rule: instantiates element [counter] of `table` at the
// build point's position, with no rotation, as the build point's child.
// A counter with no element (or an empty one) builds nothing and says so in
// the log; the scene then runs without a level object.
SceneObject* buildLevelFromTable(std::span<const Template> table, int counter, SceneObject* buildPoint);

}  // namespace mh
