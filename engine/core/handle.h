#pragma once
// Handles that know when their object is gone. Every scene object and
// component owns a slot in one process-wide table; a handle is the slot plus
// the generation it was issued for, so a stale handle reads as empty instead
// of pointing at freed memory.
#include <cstdint>
#include <vector>

namespace mh {

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live slot
    bool operator==(const HandleId&) const = default;
};

class HandleTable {
public:
    static HandleId acquire();
    static void release(HandleId id);
    static bool alive(HandleId id) {
        return id.generation != 0 && id.index < generations().size() &&
               generations()[id.index] == id.generation;
    }
    static std::size_t liveCount();

private:
    // Inline: every Ref read checks it, physics reports thousands a step.
    static std::vector<std::uint32_t>& generations() {
        static std::vector<std::uint32_t> table;
        return table;
    }
};

// Base of everything a Ref can point at.
class Handled {
public:
    Handled() : handle_(HandleTable::acquire()) {}
    Handled(const Handled&) = delete;
    Handled& operator=(const Handled&) = delete;
    virtual ~Handled() { HandleTable::release(handle_); }
    HandleId handle() const { return handle_; }
    // Every Ref to this reads empty from now on, though the memory lives on
    // until its owner frees it (destroy-now inside a step stays safe).
    void retire() { HandleTable::release(handle_); }

private:
    HandleId handle_;
};

// A reference to a scene object or component that reads as empty once its
// target is destroyed. Never keep a raw pointer across frames; keep a Ref.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), id_(target ? target->handle() : HandleId{}) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return ptr_ && HandleTable::alive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    HandleId id_;
};

}  // namespace mh
