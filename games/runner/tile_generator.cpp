/*
 * Spawns the track's tiles in one go. The engine calls both onWake and onStart, and moment_ lets
 * just one of them run build. spawnPos carries the far edge of the last tile from one place call
 * to the next.
 */
#include "games/runner/tile_generator.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/data/registry.h"

namespace mh {

void TileGenerator::onWake() {
    if (moment_ == TrackBuildMoment::Wake) build();
}

void TileGenerator::onStart() {
    if (moment_ == TrackBuildMoment::Start) build();
}

void TileGenerator::build() {
    playerTrs = findByTag("Player");
    startTiles = Random::range(minPlatfor, maxPlatfor);
    for (int i = 0; i < startTiles; ++i) {
        if (i == 0) {
            SpawnStart(i);
        } else if (i < startTiles - 1) {
            // An empty table has nothing to draw from: the track simply has
            // no middle tiles rather than reading past the end.
            if (tilePrefabs.empty()) {
                Log::debug("TileGenerator: no middle tiles to pick from");
            } else {
                SpawnTile(Random::range(0, static_cast<int>(tilePrefabs.size())));
            }
        }
        // A separate test, not an else: with a count of 1, tile 0 gets both the start and the
        // finish. A count of 7 gives a start, five middle tiles and a finish.
        if (i == startTiles - 1) SpawnFinish(i);
    }
}

void TileGenerator::SpawnStart(int) {
    place(tileStart);
}
void TileGenerator::SpawnTile(int tileIndex) {
    place(tilePrefabs[static_cast<std::size_t>(tileIndex)]);
}
void TileGenerator::SpawnFinish(int) {
    place(tileFinish);
}

// The root's z scale serves as the tile's length. From spawnPos -20, a length of 10 puts the
// centre at -15 and the next tile's edge at -10. An unset template is skipped and leaves no gap.
void TileGenerator::place(const Template& tile) {
    if (!tile) return;
    const ObjectDesc& root = tile.desc()->root;
    tileLengthZ = root.scale.z;
    tileLengthY = root.scale.y;
    SceneObject* made = instantiate(tile, {0, root.position.y, spawnPos + tileLengthZ * 0.5f}, Quat::identity());
    activeTiles.push_back(made);
    spawnPos += tileLengthZ;
}

// Removes the oldest tile; spawnPos stays as it is.
void TileGenerator::DeleteTile() {
    if (activeTiles.empty()) return;
    destroy(activeTiles.front().get());
    activeTiles.erase(activeTiles.begin());
}

}  // namespace mh
