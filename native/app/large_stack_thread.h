#pragma once

#include <cstddef>
#include <functional>

namespace mercavo::app {

/// Stack size of the thread that builds the application context.
inline constexpr size_t kContextThreadStack = size_t{8} * 1024 * 1024;

/// Runs `work` on a new thread with a stack of `stack_bytes` and waits for it to end. False if
/// the thread could not be created (nothing ran then). `work` must not throw.
[[nodiscard]] bool run_on_thread_with_stack(size_t stack_bytes, const std::function<void()>& work);

}  // namespace mercavo::app
