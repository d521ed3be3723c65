#pragma once
// std::atomic<std::shared_ptr<T>>, or, on a standard library without it (the
// web build's libc++), the same three operations through the older atomic
// free functions on shared_ptr.
#include <atomic>
#include <memory>

namespace mh {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicShared = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicShared {
public:
    explicit AtomicShared(std::shared_ptr<T> p) : p_(std::move(p)) {}
    std::shared_ptr<T> load() const { return std::atomic_load(&p_); }
    void store(std::shared_ptr<T> p) { std::atomic_store(&p_, std::move(p)); }
    bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
        return std::atomic_compare_exchange_weak(&p_, &expected, std::move(desired));
    }

private:
    std::shared_ptr<T> p_;
};
#endif

}  // namespace mh
