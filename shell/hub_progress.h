#pragma once
// How far the player is in one game, on that game's hub button: the levels
// done of its table ("3/16 done"), or its best score ("Best 120"), and a mark
// on a game not played yet. All of it is read from the key the game already
// stores (`storedKey`: a level counter or a high score of shell/level_store.h);
// the hub stores nothing. A game without such a key gets no HubProgress.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/text_label.h"

namespace mh {

class ContentLibrary;
struct DataError;

class HubProgress final : public Component {
public:
    static void describe(TypeInfo<HubProgress>& t);

    // The keys a hub button can show: level counters and high scores.
    static bool showsKey(std::string_view key);

private:
    // The start step, so a hub opened after a level shows that level's result.
    void onStart() override;

    std::string storedKey;
    Ref<TextLabel> label;
    Ref<SceneObject> newMark;  // optional: active exactly while the game is not played
    std::string levelText = "{done}/{last} done";
    std::string scoreText = "Best {score}";
};

// For `minihaul validate`: every HubProgress names a key it can show and a label.
void checkHubProgress(ContentLibrary& content, std::vector<DataError>& errors);

void registerHubProgress();

}  // namespace mh
