// The fixture game's declaration: all that registers it (games/registry.h).
#include "games/registry.h"

#include <vector>

#include "engine/data/content_query.h"
#include "engine/data/registry.h"
#include "tests/modules/tiny/tiny_target.h"

namespace mh {

namespace {

// `minihaul validate`: a target must be winnable.
void checkTargets(ContentLibrary& content, std::vector<DataError>& errors) {
    for (const FoundComponent& c : ContentQuery(content).inScenes("TinyTarget")) {
        const nlohmann::json& hits = c.value("hitsToWin");
        // The integer test comes before get<int>, which throws on text, so "3" or 2.5 is reported
        // like 0 is. A null value passes.
        if (!hits.is_null() && (!hits.is_number_integer() || hits.get<int>() < 1))
            errors.push_back(c.error("hitsToWin", "expected at least 1 hit to win"));
    }
}

// The flag outlives the call, so calling this again neither registers the type twice nor adds the
// validator a second time.
void registerTinyTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    registerType<TinyTarget>("TinyTarget");
    ContentValidators::add("tiny targets", checkTargets);
}

}  // namespace

MH_DECLARE_GAME(tiny) {
    GameModule& game = registry.game("tiny");
    game.about = "the fixture game: tap the target three times";
    game.registerTypes = registerTinyTypes;
    // Subscribers left by one test would otherwise still be called in the next.
    game.resetForTests = [] { TinyTarget::OnWin.clear(); };
}

}  // namespace mh
