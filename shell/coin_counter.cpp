#include "shell/coin_counter.h"

#include <string>

#include "shell/level_store.h"
#include "shell/sound_manager.h"

namespace mh {

void CoinCounter::showStored() {
    total_ = readKey(key_);
    showTotal();
}

void CoinCounter::addCoin() {
    total_ = total_ + 1;
    showTotal();
    storeKey(key_, total_);
    SoundManager::play(FxTypes::COIN);
}

void CoinCounter::showTotal() const {
    if (label_) label_->setText(std::to_string(total_));
}

}  // namespace mh
