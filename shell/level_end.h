#pragma once
// The level-end panels' components: the next-level button (win sound when
// its panel shows; the press advances the level counter, wrapping to 1 after
// the last level, asks for an interstitial advert and reloads the scene) and
// the restart button (game-over sound; the press reloads the scene with
// every key unchanged). Fifteen classes differ only by a row of
// kLevelEndRows; each is LevelEnd<row> under its own name and its own
// spelling of the button operation.
#include <memory>
#include <string_view>

#include "engine/ads/ads.h"
#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/ui/text_label.h"
#include "shell/fx_types.h"
#include "shell/level_store.h"

namespace mh {

struct LevelEndRow {
    std::string_view type;       // the registered class name
    FxTypes shownSound;          // played when the panel first shows
    std::string_view operation;  // the button operation's name
    std::string_view key;        // the level counter it advances; empty: a restart
    int lastLevel;               // past this the counter goes back to 1
    bool buttonSound;            // whether the press plays BUTTONPRESS
    bool advert;                 // whether the press asks for an interstitial advert
    bool completeLabel;          // shows "Level N Complete" in levelCauntText first
};

inline constexpr LevelEndRow kLevelEndRows[] = {
    // type, sound when shown, operation, key, last level, button sound, advert, complete label
    // (the operations NextLevevel and RestartLev: plain spelling NextLevel and RestartLevels)
    {"NextLevelGame1", FxTypes::GAMEWIN, "NextLevel", keys::levelTruckGame1, 32, true, true, false},
    {"NextLevelGame2", FxTypes::GAMEWIN, "NextLevel", keys::levelTruckGame2, 21, true, true, false},
    {"NextLevelGame3", FxTypes::GAMEWIN, "NextLevel", keys::levelTruckGame3, 500, true, true, false},
    {"NextLevelGame4", FxTypes::GAMEWIN, "NextLevevel", keys::Game4Petnashki, 16, false, true, true},
    {"NextLevelGame5", FxTypes::GAMEWIN, "NextLevevel", keys::Game5ClearBox, 20, true, true, false},
    {"NextLevelGame5Traffic", FxTypes::GAMEWIN, "NextLevel", keys::Game9TrafficRun, 20, true, true, false},
    {"NextLevelGame6Planet", FxTypes::GAMEWIN, "NextLevel", keys::Game6MovePlanet, 100, true, true, false},
    {"NextLevelGame11DrawDrive", FxTypes::GAMEWIN, "NextLevel", keys::Game11DrawDrive, 24, true, true, false},
    {"RestartLevel", FxTypes::GAMEOVER, "RestartLevels", {}, 0, true, false, false},
    {"RestartLevelGame3", FxTypes::GAMEOVER, "RestartLevels", {}, 0, false, false, false},
    {"RestartLevelGame5", FxTypes::GAMEOVER, "RestartLev", {}, 0, true, false, false},
    {"RestartLevelGame5Traffic", FxTypes::TRUCKCRASH, "RestartLevels", {}, 0, false, false, false},
    {"RestartLevelGame6Planet", FxTypes::GAMEOVER, "RestartLevels", {}, 0, false, false, false},
    {"RestartLevelGame11DrawDrive", FxTypes::GAMEOVER, "RestartLevels", {}, 0, false, false, false},
    {"RestartGame2SpaceShooter", FxTypes::GAMEOVER, "RestartLevels", {}, 0, false, true, false},
};

// Each wrap is the last level of its counter in the table of stored keys.
constexpr bool levelEndRowsAgreeWithKeys() {
    for (const LevelEndRow& r : kLevelEndRows)
        if (!r.key.empty() && r.lastLevel != lastLevelOf(r.key)) return false;
    return true;
}
static_assert(levelEndRowsAgreeWithKeys());

class LevelEndButton : public Component {
public:
    const LevelEndRow& row() const { return row_; }
    // The advert asked for by the last press (empty before any).
    const std::shared_ptr<InterstitialAd>& advert() const { return ad; }

    // The advert's loaded handler: shows the advert that loaded. It uses the
    // sender, not `ad`, so an advert that loads after a later press is still
    // the one shown, and it needs nothing of the panel, which the reload has
    // destroyed by then.
    static void OnAdLoaded(InterstitialAd& sender, const AdEventArgs& args);

protected:
    explicit LevelEndButton(const LevelEndRow& row) : row_(row) {}
    void onStart() override;
    // The button operation, registered under the row's spelling.
    void press();

    template <class T>
    static void describeLevelEnd(TypeInfo<T>& t) {
        t.method(std::string(T::kRow.operation), static_cast<void (T::*)()>(&LevelEndButton::press));
        if constexpr (T::kRow.completeLabel)
            t.field("levelCauntText", static_cast<Ref<TextLabel> T::*>(&LevelEndButton::levelCauntText));
    }

    Ref<TextLabel> levelCauntText;  // plain spelling: levelCountText

private:
    void requestAdvert();

    const LevelEndRow& row_;
    std::shared_ptr<InterstitialAd> ad;
};

template <std::size_t Row>
class LevelEnd final : public LevelEndButton {
public:
    static_assert(Row < std::size(kLevelEndRows));
    static constexpr const LevelEndRow& kRow = kLevelEndRows[Row];
    LevelEnd() : LevelEndButton(kRow) {}
    static void describe(TypeInfo<LevelEnd>& t) { describeLevelEnd(t); }
};

using NextLevelGame1 = LevelEnd<0>;
using NextLevelGame2 = LevelEnd<1>;
using NextLevelGame3 = LevelEnd<2>;
using NextLevelGame4 = LevelEnd<3>;
using NextLevelGame5 = LevelEnd<4>;
using NextLevelGame5Traffic = LevelEnd<5>;
using NextLevelGame6Planet = LevelEnd<6>;
using NextLevelGame11DrawDrive = LevelEnd<7>;
using RestartLevel = LevelEnd<8>;
using RestartLevelGame3 = LevelEnd<9>;
using RestartLevelGame5 = LevelEnd<10>;
using RestartLevelGame5Traffic = LevelEnd<11>;
using RestartLevelGame6Planet = LevelEnd<12>;
using RestartLevelGame11DrawDrive = LevelEnd<13>;
using RestartGame2SpaceShooter = LevelEnd<14>;
static_assert(NextLevelGame1::kRow.type == "NextLevelGame1" &&
              NextLevelGame11DrawDrive::kRow.type == "NextLevelGame11DrawDrive");
static_assert(RestartLevel::kRow.type == "RestartLevel" &&
              RestartGame2SpaceShooter::kRow.type == "RestartGame2SpaceShooter");

void registerLevelEndButtons();

}  // namespace mh
