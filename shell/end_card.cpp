/*
 * Fills in an end card each time it is enabled, and checks the data of such cards. onEnable writes
 * the level and coins lines, clears hands and first-play hints from the scene, then throws the
 * confetti; a line without its key or label is skipped with no message. checkEndCards reports such
 * a missing label, a key of the wrong kind, and UI that would cover the card.
 */
#include "shell/end_card.h"

#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/data/content_query.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "shell/coin_counter.h"
#include "shell/first_play_hint.h"
#include "shell/level_store.h"
#include "shell/tutorial_hand.h"

namespace mh {

namespace {

// The confetti bursts from the card's upper part, at the depth where the view
// is this many world units high each side of its middle: the spray (a few
// units across) then fills the card on any perspective camera.
constexpr float kConfettiViewHalfHeight = 8;
constexpr float kConfettiScreenHeight = 0.35f;  // of the screen, from the top

// False both for a value that is not a string and for a string that is no stored key, so callers
// report either one as the wrong kind. The type test comes first because get<std::string>() throws
// on other types.
bool isKind(const nlohmann::json& key, KeyKind kind) {
    if (!key.is_string()) return false;
    const StoredKey* row = storedKey(key.get<std::string>());
    return row && row->kind == kind;
}

}  // namespace

void EndCard::describe(TypeInfo<EndCard>& t) {
    t.field("levelKey", &EndCard::levelKey);
    t.field("levelText", &EndCard::levelText);
    t.field("coinKey", &EndCard::coinKey);
    t.field("coinsText", &EndCard::coinsText);
    t.field("confetti", &EndCard::confetti);
    t.field("confettiPieces", &EndCard::confettiPieces, Sign::NotNegative, ParticleEffect::kMaxBurst);
}

void registerEndCard() {
    registerType<EndCard>("EndCard");
}

std::string EndCard::levelLine(int level) {
    return "Level " + std::to_string(level);
}

std::string EndCard::coinsLine(int won) {
    // Only 1 takes the singular: 0 gives "+0 coins".
    return "+" + std::to_string(won) + (won == 1 ? " coin" : " coins");
}

void EndCard::onEnable() {
    if (!levelKey.empty() && levelText) levelText->setText(levelLine(readKey(levelKey)));
    if (!coinKey.empty() && coinsText) coinsText->setText(coinsLine(CoinCounter::wonThisLevel(coinKey)));
    HandMove::removeAll(object().scene());
    FirstPlayHint::hideAll(object().scene());
    throwConfetti();
}

void EndCard::throwConfetti() {
    if (!confetti) return;
    if (const Camera* camera = Camera::main()) {
        const Vec2 screen = Input::screenSize();
        // The visible half height grows with depth times the half tangent, so the depth wanted is
        // 8 divided by it: 16 units for a half tangent of 0.5. An orthographic view is equally
        // high at any depth, so a point just past the near plane will do.
        const float depth = camera->orthographic
                                ? camera->near + 1
                                : kConfettiViewHalfHeight / camera->perspectiveHalfTan(camera->aspect());
        confetti->transform().setPosition(
            camera->screenToWorldPoint({screen.x / 2, screen.y * kConfettiScreenHeight, depth}));
    }
    // Without a main camera the burst still comes, from wherever the effect stands.
    confetti->emit(confettiPieces);
}

namespace {

// The card is drawn over the game's own prompts and hints: after it among
// its parent's children (drawn later, on top) come only other end cards.
void checkDrawnLast(ContentQuery& query, const FoundComponent& card, std::vector<DataError>& errors) {
    const std::string& path = card.objectPath;
    // For a path with no slash rfind gives npos, and npos + 1 wraps to 0, hence the empty parent.
    const std::string parent = path.substr(0, path.rfind('/') + 1);  // "Canvas/"; empty at the root
    bool after = false;
    for (const FoundObject& o : query.objectsInScene(card.scene)) {
        if (o.objectPath == path) {
            after = true;
            continue;
        }
        // The prefix alone would take in deeper objects too. With parent "Canvas/", "Canvas/Hint"
        // is a sibling, but "Canvas/Hint/Text" has a further slash and is not.
        const bool sibling =
            o.objectPath.starts_with(parent) && o.objectPath.find('/', parent.size()) == std::string::npos;
        if (after && sibling && !o.has("EndCard"))
            errors.push_back(card.error("", "expected the end card to be drawn over the rest of the UI, but \"" +
                                                o.objectPath + "\" comes after it among its parent's children"));
    }
}

}  // namespace

void checkEndCards(ContentLibrary& content, std::vector<DataError>& errors) {
    ContentQuery query(content);
    for (const FoundComponent& c : query.inScenes("EndCard")) checkDrawnLast(query, c, errors);
    for (const FoundComponent& c : query.everywhere("EndCard")) {
        const nlohmann::json& level = c.value("levelKey");
        // A null key means the card has no such line, so its label is not asked for either. Kind
        // and label are tested apart: one card can give both errors.
        if (!level.is_null() && !isKind(level, KeyKind::LevelCounter))
            errors.push_back(c.error("levelKey", "expected a level counter of the stored keys, got " + level.dump()));
        if (!level.is_null() && refOf(c.value("levelText")).empty())
            errors.push_back(c.error("levelText", "expected the TextLabel of the card's level line"));
        const nlohmann::json& coins = c.value("coinKey");
        if (!coins.is_null() && !isKind(coins, KeyKind::CoinTotal))
            errors.push_back(c.error("coinKey", "expected a coin total of the stored keys, got " + coins.dump()));
        if (!coins.is_null() && refOf(c.value("coinsText")).empty())
            errors.push_back(c.error("coinsText", "expected the TextLabel of the card's coins line"));
    }
}

}  // namespace mh
