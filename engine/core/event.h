#pragma once
// A process-wide event: a list of argument-less callbacks. Subscribing the
// same callback twice makes it run twice; unsubscribing removes the last
// matching entry. Raising with no subscriber does nothing.
//
// The list itself is immutable: subscribe and unsubscribe build a new list
// and swap it in with a compare-and-swap loop, so a raise always walks a
// consistent snapshot, even when a callback changes the subscriptions.
// Callbacks whose owner (a component) has been destroyed are skipped, so a
// handler that forgot to unsubscribe cannot run on freed memory.
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/atomic_shared.h"
#include "engine/core/handle.h"

namespace mh {

class Event {
public:
    Event() : list_(std::make_shared<const List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class T>
    void subscribe(T* target, void (T::*method)()) {
        Entry e = entryFor(target, method);
        e.call = [target, method] { (target->*method)(); };
        add(std::move(e));
    }
    template <class T>
    void unsubscribe(T* target, void (T::*method)()) {
        remove(entryFor(target, method));
    }
    void subscribe(void (*fn)());
    void unsubscribe(void (*fn)());

    void raise() const;
    void clear();
    std::size_t subscriberCount() const;

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        std::function<void()> call;
        const void* target = nullptr;
        Key method{};
        HandleId owner;
        bool owned = false;
        bool same(const Entry& o) const { return target == o.target && method == o.method; }
    };
    using List = std::vector<Entry>;

    template <class T, class M>
    static Entry entryFor(T* target, M method) {
        static_assert(sizeof(M) <= sizeof(Key));
        Entry e;
        e.target = target;
        std::memcpy(e.method.data(), &method, sizeof(M));
        if constexpr (std::is_base_of_v<Handled, T>) {
            if (target) {
                e.owner = target->handle();
                e.owned = true;
            }
        }
        return e;
    }

    void add(Entry e);
    void remove(const Entry& e);

    AtomicShared<const List> list_;
};

}  // namespace mh
