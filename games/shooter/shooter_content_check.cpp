#include "games/shooter/shooter_content_check.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/data/content_query.h"

namespace mh {

namespace {

using nlohmann::json;

constexpr const char* kScene = "Game2_SpaceShooter";

// Each spawn picks one of the hazards at random: an empty slot would spawn nothing.
void checkHazards(const FoundComponent& controller, std::vector<DataError>& errors) {
    const json& hazards = controller.value("hazards");
    if (!hazards.is_array() || hazards.empty()) {
        errors.push_back(controller.error("hazards", "expected at least one hazard template"));
        return;
    }
    for (std::size_t i = 0; i < hazards.size(); ++i)
        if (hazards[i].is_null())
            errors.push_back(
                controller.error("hazards[" + std::to_string(i) + "]", "expected a hazard template, got null"));
}

// The scroll repeats after one tile: at 0 it would never move.
void checkScroller(const FoundComponent& scroller, std::vector<DataError>& errors) {
    const json& tile = scroller.value("tileSizeZ");
    if (!tile.is_number() || !(tile.get<double>() > 0))
        errors.push_back(scroller.error("tileSizeZ", "expected a tile length above 0"));
}

// It changes the waves of the controller on its own object: elsewhere it would change nothing.
void checkHardener(const FoundComponent& hardener, std::vector<DataError>& errors) {
    if (!hardener.has("Done_GameController"))
        errors.push_back(hardener.error("", "expected a Done_GameController on the same object"));
}

}  // namespace

void validateShooterContent(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    const auto scene = query.scene(kScene);
    if (!scene) return;
    const std::vector<FoundComponent> controllers = query.inScene(kScene, "Done_GameController");
    for (const FoundComponent& c : controllers) checkHazards(c, errors);
    for (const FoundComponent& s : query.inScene(kScene, "Done_BGScroller")) checkScroller(s, errors);
    for (const FoundComponent& w : query.inScene(kScene, "WaveHardener")) checkHardener(w, errors);
    if (controllers.size() != 1)
        errors.push_back({scene->file, "", "Done_GameController", "",
                          "expected one controller in the scene, found " + std::to_string(controllers.size())});
}

}  // namespace mh
