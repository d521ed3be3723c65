#pragma once
// The end card every game shows over its dimmed field when a level ends: it
// writes the card's "Level N" line from the game's level counter (the level
// just played: the next-level button has not advanced it yet), the coins won
// in this level from the game's coin total, and throws the confetti of a won
// level over the card. It sits on the panel beside the panel's next-level or
// restart button component; each line is optional data, so a game with no
// counter or no coins names none.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/type_info_fwd.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/text_label.h"

namespace mh {

class ContentLibrary;
struct DataError;

class EndCard final : public Component {
public:
    static void describe(TypeInfo<EndCard>& t);

    // The texts the card writes, named once.
    static std::string levelLine(int level);
    static std::string coinsLine(int won);

private:
    void onEnable() override;
    void throwConfetti();

    std::string levelKey;  // a level counter of the stored keys; empty: no level line
    Ref<TextLabel> levelText;
    std::string coinKey;  // a coin total of the stored keys; empty: no coins line
    Ref<TextLabel> coinsText;
    Ref<ParticleEffect> confetti;  // thrown over the card when it shows; none on a loss
    int confettiPieces = 90;
};

// `minihaul validate`: each EndCard names stored keys of the right kind and
// the labels and effect its lines need.
void checkEndCards(ContentLibrary& content, std::vector<DataError>& errors);

void registerEndCard();

}  // namespace mh
