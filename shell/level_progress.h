#pragma once
// The distance progress bar: a fill image that grows from empty to full as
// the player approaches the finish, between a label with the current level
// and one with the next. Four classes differ only by how they find the
// player and the finish and where their labels come from: each is a row of
// kLevelProgressRows.
#include <string_view>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "shell/level_store.h"

namespace mh {

enum class FindBy { Name, Tag, SceneData };

struct LevelProgressRow {
    std::string_view type;
    FindBy finishBy;
    std::string_view finish;  // the finish's name or tag
    FindBy playerBy;
    std::string_view player;    // the player's tag
    std::string_view labelKey;  // the counter shown at start; empty: labels only by SetLevelTexts(level)
};

inline constexpr LevelProgressRow kLevelProgressRows[] = {
    {"LevelProgressUIGame3", FindBy::Name, "Finish", FindBy::Tag, "Player", keys::levelTruckGame3},
    {"LevelProgressUIGame5Traffic", FindBy::Name, "Finish", FindBy::Tag, "Player", keys::Game9TrafficRun},
    {"LevelProgressUIGame6Planet", FindBy::Tag, "FinishBox", FindBy::Tag, "Player", keys::Game6MovePlanet},
    {"LevelProgressUI", FindBy::SceneData, {}, FindBy::SceneData, {}, {}},
};

class LevelProgressBar : public Component {
public:
    const LevelProgressRow& row() const { return row_; }

    // The labels from the row's counter (the three game bars, at start).
    void SetLevelTexts();
    // The labels from a given level (the generic bar; bound in scene data).
    void SetLevelTexts(int level);

protected:
    explicit LevelProgressBar(const LevelProgressRow& row) : row_(row) {}
    void onStart() override;
    void onFrame() override;

    template <class T>
    static void describeBar(TypeInfo<T>& t) {
        t.field("uiFillImage", static_cast<Ref<Image> T::*>(&LevelProgressBar::uiFillImage));
        t.field("uiStartText", static_cast<Ref<TextLabel> T::*>(&LevelProgressBar::uiStartText));
        t.field("uiEndText", static_cast<Ref<TextLabel> T::*>(&LevelProgressBar::uiEndText));
        if constexpr (T::kRow.playerBy == FindBy::SceneData)
            t.field("playerTransform", static_cast<Ref<SceneObject> T::*>(&LevelProgressBar::playerTransform));
        if constexpr (T::kRow.finishBy == FindBy::SceneData)
            t.field("endLineTransform", static_cast<Ref<SceneObject> T::*>(&LevelProgressBar::endLineTransform));
        if constexpr (T::kRow.labelKey.empty())
            t.method("SetLevelTexts", static_cast<void (T::*)(int)>(&LevelProgressBar::SetLevelTexts));
        else
            t.method("SetLevelTexts", static_cast<void (T::*)()>(&LevelProgressBar::SetLevelTexts));
    }

    Ref<Image> uiFillImage;
    Ref<TextLabel> uiStartText;
    Ref<TextLabel> uiEndText;
    Ref<SceneObject> playerTransform;
    Ref<SceneObject> endLineTransform;
    Vec3 endLinePosition;
    float fullDistance = 0;

private:
    float GetDistance() const;
    const LevelProgressRow& row_;
    bool ready_ = false;
};

template <std::size_t Row>
class LevelProgress final : public LevelProgressBar {
public:
    static_assert(Row < std::size(kLevelProgressRows));
    static constexpr const LevelProgressRow& kRow = kLevelProgressRows[Row];
    LevelProgress() : LevelProgressBar(kRow) {}
    static void describe(TypeInfo<LevelProgress>& t) { describeBar(t); }
};

using LevelProgressUIGame3 = LevelProgress<0>;
using LevelProgressUIGame5Traffic = LevelProgress<1>;
using LevelProgressUIGame6Planet = LevelProgress<2>;
using LevelProgressUI = LevelProgress<3>;
static_assert(LevelProgressUIGame3::kRow.type == "LevelProgressUIGame3" &&
              LevelProgressUI::kRow.type == "LevelProgressUI");

void registerLevelProgressBars();

}  // namespace mh
