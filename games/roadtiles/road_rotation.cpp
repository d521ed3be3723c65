#include "games/roadtiles/road_rotation.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/registry.h"
#include "games/roadtiles/controller_game4.h"
#include "games/roadtiles/quarter_turn.h"
#include "shell/sound_manager.h"

namespace mh {

void RoadTile::onStart() {
    startTurn();
    if (!kind_.counted) return;
    if (SceneObject* o = findByName(ControllerGame4::kObjectName))
        _controllerGame8 = o->getComponent<ControllerGame4>();
    _cauntMinus = false;
    if (kind_.straight && yawOf(transform()) == 180.0f) transform().setRotation(Quat::identity());
    if (yawOf(transform()) == 0.0f) {
        if (_controllerGame8) _controllerGame8->CauntTrackPlus();
        _cauntMinus = true;
    }
}

void RoadTile::startTurn() {
    // {0, 1}, not {0, 1, 2}: a tile starts a quarter or a half turn away.
    const int index = Random::range(0, 2);
    turnAboutOwnUp(transform(), static_cast<float>(rotetitRoad[static_cast<std::size_t>(index)]));
}

void RoadTile::onClick() {
    // While the truck drives the road is fixed: no turn and no sound.
    if (!ControllerGame4::moveTruckPlayer) {
        SoundManager::play(FxTypes::BUTTONPRESS);
        turnAboutOwnUp(transform(), 90);
    }
    if (!kind_.counted) return;
    // Also when the tile did not turn, so a tap on a right tile counts it again.
    snap();
    reportIfRight();
}

void RoadTile::snap() {
    const float yaw = yawOf(transform());
    if (kind_.straight ? yaw == 180.0f : yaw < 90.0f) transform().setRotation(Quat::identity());
}

void RoadTile::reportIfRight() {
    if (yawOf(transform()) == 0.0f) {
        if (_controllerGame8) _controllerGame8->CauntTrackPlus();
        _cauntMinus = true;
    } else if (_cauntMinus) {
        if (_controllerGame8) _controllerGame8->CauntTrackMinus();
        _cauntMinus = false;
    }
}

namespace {
template <std::size_t... I>
void registerAll(std::index_sequence<I...>) {
    (registerType<RoadTileOf<I>>(std::string(kRoadTileKinds[I].type)), ...);
}
}  // namespace

void registerRoadTiles() {
    registerAll(std::make_index_sequence<std::size(kRoadTileKinds)>{});
}

}  // namespace mh
