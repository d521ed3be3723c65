#pragma once
// <coroutine>, or, on a standard library that only has the Coroutines TS
// (emscripten 3.1.6's libc++), its experimental header with the names
// brought into std so the engine's code reads the same on both.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
