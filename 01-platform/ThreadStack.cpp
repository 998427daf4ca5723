/*
 * Reads the calling thread's stack bounds from its pthread attributes, and runs deeply nesting
 * work on a joined thread with a chosen stack size. A StackRun on the caller's stack carries the
 * body in and a caught exception out.
 */
#include "01-platform/ThreadStack.h"

#include <pthread.h>

#include <exception>

namespace platform {

std::uintptr_t GetStackLimit() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) {
    return 0;
  }
  void* low = nullptr;
  std::size_t size = 0;
  std::size_t guard = 0;
  const bool known = pthread_attr_getstack(&attr, &low, &size) == 0;
  pthread_attr_getguardsize(&attr, &guard);
  pthread_attr_destroy(&attr);
  // The guard pages lie inside the reported range of a thread the library made.
  return known && low != nullptr ? reinterpret_cast<std::uintptr_t>(low) + guard : 0;
}

namespace {

struct StackRun {
  const std::function<void()>* body;
  std::exception_ptr failure;
};

void* RunStackBody(void* argument) {
  auto* run = static_cast<StackRun*>(argument);
  try {
    (*run->body)();
  } catch (...) {
    // An exception leaving a thread's start function would end the program, so it is parked here
    // for the joining caller to throw again.
    run->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunWithStack(std::size_t bytes, const std::function<void()>& body) {
  StackRun run{&body, nullptr};
  pthread_attr_t attr;
  pthread_t thread;
  bool started = false;
  if (pthread_attr_init(&attr) == 0) {
    started = pthread_attr_setstacksize(&attr, bytes) == 0 && pthread_create(&thread, &attr, &RunStackBody, &run) == 0;
    pthread_attr_destroy(&attr);
  }
  if (!started) {
    body();
    return;
  }
  // The join must come before run is read or goes out of scope, because the new thread works on
  // that local record.
  pthread_join(thread, nullptr);
  if (run.failure) {
    std::rethrow_exception(run.failure);
  }
}

}  // namespace platform
