#pragma once
// The level-select menus of the two truck-assembly variants: two pages of
// level buttons, opened on the page that holds the level to play next.
// One implementation; each menu is a row of kLevelMenus.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/text_label.h"
#include "shell/level_store.h"

namespace mh {

class ContentLibrary;
struct DataError;

struct LevelMenuRow {
    std::string_view type;        // the component's registered name
    std::string_view key;         // its level counter
    int firstPageLast;            // page 0 holds levels up to this one
    int secondPageLast;           // page 1 holds the levels after it up to this one
    std::string_view levelScene;  // what a level button opens
    std::string_view menuScene;   // where the menu is (for the content check)
};

inline constexpr LevelMenuRow kLevelMenus[] = {
    {"ButtonManagerMenu", keys::levelTruckGame1, 16, 32, "Game1Level", "Game1Menu"},
    {"ButtonManagerMenu2", keys::levelTruckGame2, 10, 20, "Game2Level", "Game2Menu"},
};

class LevelMenuBase : public Component {
public:
    // Stores the chosen level at once, plays the button sound and opens the
    // level scene 0.1 s later. A level outside 1 to the counter's last level
    // is refused with a log line: nothing is stored, played or opened.
    void LevelStart(int numLevel);
    // Show or hide a panel by its index; an index outside the list changes
    // nothing and stays silent.
    void MenuStart(int menuStart);
    void MenuFinish(int menuFinish);
    // Plays the stored level as it is (the button sound, the level scene
    // 0.1 s later): the way on from a counter that no page holds.
    void ContinueLevel();

    const LevelMenuRow& row() const { return row_; }
    // The faces of a done level's button and of the current level's.
    Color doneFace() const { return doneColor; }
    Color currentFace() const { return currentColor; }

protected:
    explicit LevelMenuBase(const LevelMenuRow& row) : row_(row) {}
    void onStart() override;
    // The scheduled loader; registered as "LoadLevelGame1" by both menus.
    void LoadLevelGame1();

    template <class T>
    static void describeMenu(TypeInfo<T>& t) {
        t.field("_panelMenu", static_cast<std::vector<Ref<SceneObject>> T::*>(&LevelMenuBase::_panelMenu));
        t.method("LevelStart", &T::LevelStart);
        t.method("MenuStart", &T::MenuStart);
        t.method("MenuFinish", &T::MenuFinish);
        t.method("LoadLevelGame1", &T::LoadLevelGame1);
        t.method("ContinueLevel", &T::ContinueLevel);
        t.field("continueText", static_cast<Ref<TextLabel> T::*>(&LevelMenuBase::continueText));
        t.field("doneColor", static_cast<Color T::*>(&LevelMenuBase::doneColor));
        t.field("currentColor", static_cast<Color T::*>(&LevelMenuBase::currentColor));
    }

    std::vector<Ref<SceneObject>> _panelMenu;
    // Progress: "Continue: level N" here, and the page buttons "LevelK"
    // below the counter in doneColor, the counter's own in currentColor.
    Ref<TextLabel> continueText;
    Color doneColor{0.45f, 0.78f, 0.45f, 1};
    Color currentColor{0.22f, 0.52f, 0.95f, 1};

private:
    bool setPanel(int index, bool active);
    void showProgress(int counter);
    const LevelMenuRow& row_;
};

template <std::size_t Row>
class LevelMenu final : public LevelMenuBase {
public:
    static_assert(Row < std::size(kLevelMenus));
    static constexpr const LevelMenuRow& kRow = kLevelMenus[Row];
    LevelMenu() : LevelMenuBase(kRow) {}
    static void describe(TypeInfo<LevelMenu>& t) { describeMenu(t); }
};

using ButtonManagerMenu = LevelMenu<0>;
using ButtonManagerMenu2 = LevelMenu<1>;
static_assert(ButtonManagerMenu::kRow.type == "ButtonManagerMenu");
static_assert(ButtonManagerMenu2::kRow.type == "ButtonManagerMenu2");

void registerLevelMenus();

// `minihaul validate`: every value a menu's counter can take (the first
// start's 1, each next-level button's store up to the last level) is on one
// of its pages or reached by a button bound to ContinueLevel.
void validateLevelMenus(ContentLibrary& content, std::vector<DataError>& errors);

}  // namespace mh
