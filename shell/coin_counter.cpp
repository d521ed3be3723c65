/*
 * Keeps a coin total the same in three places: the manager's own int, the label and the stored
 * key. showStored comes first in a level: it loads the total and notes it as the starting point
 * that wonThisLevel subtracts from the stored value.
 */
#include "shell/coin_counter.h"

#include <map>
#include <string>

#include "engine/core/engine.h"
#include "shell/coin_flight.h"
#include "shell/level_store.h"
#include "shell/sound_manager.h"

namespace mh {

namespace {

// Each coin total as its level started.
std::map<std::string, int, std::less<>>& levelStartTotals() {
    // std::less<> lets find() take a string_view without building a string.
    static std::map<std::string, int, std::less<>> totals;
    return totals;
}

}  // namespace

void CoinCounter::showStored() {
    total_ = readKey(key_);
    levelStartTotals()[std::string(key_)] = total_;
    showTotal();
}

int CoinCounter::wonThisLevel(std::string_view key) {
    const auto& totals = levelStartTotals();
    const auto it = totals.find(key);
    // With 40 stored at the start and 43 now, the result is 3.
    return it == totals.end() ? 0 : readKey(key) - it->second;
}

void CoinCounter::addCoin() {
    total_ = total_ + 1;
    showTotal();
    storeKey(key_, total_);
    SoundManager::play(FxTypes::COIN);
}

void CoinCounter::addCoinFrom(Vec3 worldPoint) {
    addCoin();
    if (CoinFlight* flight = label_ ? label_->getComponent<CoinFlight>() : nullptr) flight->flyFrom(worldPoint);
}

void CoinCounter::addCoinTakenBy(std::string_view tag) {
    const SceneObject* taker = findByTag(tag);
    if (!taker) {
        // No taker means no point to fly from, so the coin is counted without a flight.
        addCoin();
        return;
    }
    addCoinFrom(taker->transform().position());
}

void CoinCounter::showTotal() const {
    if (label_) label_->setText(std::to_string(total_));
}

}  // namespace mh
