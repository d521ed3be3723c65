#pragma once
// A mini-game's coin total as its level manager keeps it: read from the
// game's stored key when the level starts and shown in the coin label; each
// coin adds one, shows the new total, stores it at once (the coins of a lost
// level, or of a game quit mid-level, stay counted) and then plays the coin
// sound.
#include <string_view>

#include "engine/core/handle.h"
#include "engine/math/math.h"
#include "engine/ui/text_label.h"

namespace mh {

class CoinCounter {
public:
    // `label` and `total` are the manager's own fields (`coinText`,
    // `_numberCoin`), read each time they are used.
    CoinCounter(std::string_view key, const Ref<TextLabel>& label, int& total)
        : key_(key), label_(label), total_(total) {}

    // The level starts: the total is the stored one, and the label shows it.
    void showStored();
    // One coin: +1, shown, stored, then the coin sound.
    void addCoin();
    // The same, for a coin picked up at `worldPoint`: when the label carries
    // a CoinFlight, a coin flies from there to it.
    void addCoinFrom(Vec3 worldPoint);
    // A coin taken by the first active object with `tag` (the player's car):
    // it flies from there; with no such object it is counted all the same.
    void addCoinTakenBy(std::string_view tag);

    // The coins of `key` won since its level started (showStored), for the
    // end card; 0 for a key no level has shown this run. Process-wide, as the
    // stored total is: each level start sets it afresh.
    static int wonThisLevel(std::string_view key);

private:
    void showTotal() const;

    std::string_view key_;
    const Ref<TextLabel>& label_;
    int& total_;
};

}  // namespace mh
