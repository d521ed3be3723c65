#pragma once
// Routines: steps that wait between them, written as C++20 coroutines.
//
//   Routine Spawner::spawnWaves() {
//       co_await waitSeconds(startWait);
//       for (;;) { spawn(); co_await waitSeconds(spawnWait); }
//   }
//   startRoutine(this, spawnWaves());
//
// The engine resumes them on the main thread after the frame steps. A
// routine stops when its component is destroyed or its object deactivated.
#include "engine/core/coroutine.h"
#include <exception>
#include <utility>

namespace mh {

class Routine {
public:
    struct promise_type {
        double resumeAt = 0;
        long notBeforeFrame = 0;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// Waits at least until the next frame, then until the game clock has moved on
// by `seconds`.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
inline WaitSeconds nextFrame() { return {0}; }

}  // namespace mh
