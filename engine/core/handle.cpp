/*
 * Issues slot and generation pairs, reusing the last freed slot first; release bumps the
 * generation so earlier ids stop matching.
 */
#include "engine/core/handle.h"

namespace mh {

namespace {
std::vector<std::uint32_t> freeSlots;
std::size_t live = 0;
}  // namespace

HandleId HandleTable::acquire() {
    auto& gens = generations();
    ++live;
    if (!freeSlots.empty()) {
        std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {static_cast<std::uint32_t>(gens.size() - 1), 1};
}

void HandleTable::release(HandleId id) {
    auto& gens = generations();
    // A second release, such as destruction after retire(), must not queue the slot twice.
    if (!alive(id)) return;
    std::uint32_t next = gens[id.index] + 1;
    // Wrapping skips 0, which alive() rejects.
    gens[id.index] = next == 0 ? 1 : next;
    freeSlots.push_back(id.index);
    --live;
}

std::size_t HandleTable::liveCount() { return live; }

}  // namespace mh
