/*
 * Changes and raises the subscriber list by replacing whole immutable lists, never editing a
 * published one. Adding and removing copy the current list and retry until their swap succeeds.
 */
#include "engine/core/event.h"

namespace mh {

void Event::add(Entry e) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        next->push_back(e);
        // A failed swap reloads current, so the next round copies the other writer's list and
        // keeps its change.
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

void Event::remove(const Entry& e) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        for (auto it = next->rbegin(); it != next->rend(); ++it) {
            if (it->same(e)) {
                // Turns the reverse iterator into a forward one on the same entry: removing A from
                // A, B, A leaves A, B.
                next->erase(std::next(it).base());
                break;
            }
        }
        if (next->size() == current->size()) return;
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

void Event::subscribe(void (*fn)()) {
    Entry e = entryFor(static_cast<Handled*>(nullptr), fn);
    e.call = fn;
    add(std::move(e));
}

void Event::unsubscribe(void (*fn)()) { remove(entryFor(static_cast<Handled*>(nullptr), fn)); }

void Event::raise() const {
    // A callback unsubscribed during the raise still runs in it, unless its owner has died.
    std::shared_ptr<const List> snapshot = list_.load();
    for (const Entry& e : *snapshot) {
        if (e.owned && !HandleTable::alive(e.owner)) continue;
        e.call();
    }
}

void Event::clear() { list_.store(std::make_shared<const List>()); }

std::size_t Event::subscriberCount() const { return list_.load()->size(); }

}  // namespace mh
