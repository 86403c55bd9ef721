/*
 * Runs a callback on a pthread with a chosen stack size and joins it. A trampoline casts the void
 * pointer back to the function and calls it.
 */
#include "large_stack_thread.h"

#include <pthread.h>

namespace mercavo::app {
namespace {

void* trampoline(void* work) noexcept {
  (*static_cast<const std::function<void()>*>(work))();
  return nullptr;
}

}  // namespace

bool run_on_thread_with_stack(size_t stack_bytes, const std::function<void()>& work) {
  // std::thread cannot choose its stack size.
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0)
    return false;
  pthread_t thread;
  const bool created = pthread_attr_setstacksize(&attributes, stack_bytes) == 0 &&
                       pthread_create(&thread, &attributes, trampoline,
                                      const_cast<std::function<void()>*>(&work)) == 0;
  pthread_attr_destroy(&attributes);
  // The thread is joined only if it was created.
  if (created)
    pthread_join(thread, nullptr);
  return created;
}

}  // namespace mercavo::app
