#pragma once
// The tile track: a start tile, a random number of middle tiles picked from a
// table, and a finish tile, laid end to end along +z from spawnPos. Written
// once; the car runner builds in its start step (after the car exists), the
// planet flight runner in its wake-up step.
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/data/scene_data.h"

namespace mh {

enum class TrackBuildMoment { Start, Wake };

class TileGenerator : public Component {
public:
    const std::vector<Ref<SceneObject>>& tiles() const { return activeTiles; }
    int tileCount() const { return startTiles; }
    float nextSpawn() const { return spawnPos; }

protected:
    explicit TileGenerator(TrackBuildMoment moment) : moment_(moment) {}

    template <class Self>
    static void describeFields(TypeInfo<Self>& t) {
        t.field("tilePrefabs", static_cast<std::vector<Template> Self::*>(&TileGenerator::tilePrefabs));
        t.field("tileStart", static_cast<Template Self::*>(&TileGenerator::tileStart));
        t.field("tileFinish", static_cast<Template Self::*>(&TileGenerator::tileFinish));
        t.field("minPlatfor", static_cast<int Self::*>(&TileGenerator::minPlatfor));
        t.field("maxPlatfor", static_cast<int Self::*>(&TileGenerator::maxPlatfor));
        t.field("lengthPlatfor", static_cast<int Self::*>(&TileGenerator::lengthPlatfor));
        t.field("spawnPos", static_cast<float Self::*>(&TileGenerator::spawnPos));
        t.field("obstacleLengthY", static_cast<float Self::*>(&TileGenerator::obstacleLengthY));
        t.method("DeleteTile", static_cast<void (Self::*)()>(&TileGenerator::DeleteTile));
    }

    void onWake() override;
    void onStart() override;

    std::vector<Template> tilePrefabs;
    Template tileStart;
    Template tileFinish;
    Ref<SceneObject> playerTrs;
    int minPlatfor = 7;     // plain spelling: minPlatform
    int maxPlatfor = 9;     // plain spelling: maxPlatform
    int lengthPlatfor = 0;  // plain spelling: lengthPlatform
    std::vector<Ref<SceneObject>> activeTiles;
    float spawnPos = -20;
    float tileLengthZ = 0;
    float tileLengthY = 0;
    float obstacleLengthY = 0;
    int startTiles = 0;
    std::vector<Ref<SceneObject>> activeObstacle;

private:
    void build();
    void SpawnStart(int tileIndex);
    void SpawnTile(int tileIndex);
    void SpawnFinish(int tileIndex);
    void DeleteTile();
    void place(const Template& tile);

    TrackBuildMoment moment_;
};

class TileGeneratorGame3 final : public TileGenerator {
public:
    static void describe(TypeInfo<TileGeneratorGame3>& t) { describeFields(t); }
    TileGeneratorGame3() : TileGenerator(TrackBuildMoment::Start) {}
};

class TileGeneratorGame6Planet final : public TileGenerator {
public:
    static void describe(TypeInfo<TileGeneratorGame6Planet>& t) { describeFields(t); }
    TileGeneratorGame6Planet() : TileGenerator(TrackBuildMoment::Wake) {}
};

}  // namespace mh
