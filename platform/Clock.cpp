/*
 * Supplies the millisecond clock, the sleep and the spin-wait hint, each from the installed clock
 * source if there is one and from the system otherwise. The source is looked up on each call, so a
 * swap counts from the next call on.
 */
#include "platform/Clock.h"

#include <time.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

std::atomic<IClockSource*> gSource{nullptr};

}  // namespace

std::uint32_t MonotonicMs() {
  if (IClockSource* source = gSource.load(std::memory_order_acquire)) {
    return source->NowMs();
  }
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms =
      static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  // Keeps the low 32 bits, so the count wraps to 0 after 4294967296 ms, about 49.7 days; an
  // unsigned difference of two readings still comes out right across one wrap.
  return static_cast<std::uint32_t>(ms);
}

void SleepMs(std::uint32_t ms) {
  if (IClockSource* source = gSource.load(std::memory_order_acquire)) {
    source->SleepMs(ms);
    return;
  }
  timespec req{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
  timespec rem{};
  // A signal ends nanosleep early and leaves the unslept time in rem, so the loop sleeps on for
  // just that rest.
  while (nanosleep(&req, &rem) != 0 && errno == EINTR) {
    req = rem;
  }
}

void SpinPause() {
  if (IClockSource* source = gSource.load(std::memory_order_acquire)) {
    source->SpinPause();
    return;
  }
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

IClockSource* SetClockSource(IClockSource* source) { return gSource.exchange(source, std::memory_order_acq_rel); }

}  // namespace platform
