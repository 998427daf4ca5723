/*
 * Reads a monotonic clock and sleeps on it in wrapping 32-bit milliseconds. The timing calls first
 * load one shared atomic source pointer and hand over to an installed source; with none they use
 * the POSIX clock. MonotonicDeadlineNs is plain arithmetic and takes the time as an argument.
 * Targets are judged by unsigned difference, so one less than 2^31 ms away counts as ahead and any
 * other as reached.
 */
#include "01-platform/Clock.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

namespace platform {

namespace {

std::atomic<IClockSource*> gSource{nullptr};

constexpr std::int64_t kNsPerMs = 1000000;

std::int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

}  // namespace

void IClockSource::SleepUntilMs(std::uint32_t targetMs) {
  // The subtraction wraps along with the clock: at 0xFFFFFFF0 a target of 0x10 leaves 32 ms, while
  // a target 5 ms in the past gives 0xFFFFFFFB and returns at once.
  const std::uint32_t left = targetMs - NowMs();
  if (left != 0 && left < 0x80000000u) {
    SleepMs(left);
  }
}

bool IClockSource::SleepMsUnless(std::uint32_t ms, const std::function<bool()>& stop) {
  if (stop()) {
    return false;
  }
  SleepMs(ms);
  return true;
}

std::uint32_t MonotonicMs() {
  if (IClockSource* source = gSource.load(std::memory_order_acquire)) {
    return source->NowMs();
  }
  return static_cast<std::uint32_t>(MonotonicNs() / kNsPerMs);
}

void SleepMs(std::uint32_t ms) {
  if (IClockSource* source = gSource.load(std::memory_order_acquire)) {
    source->SleepMs(ms);
    return;
  }
  timespec req{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
  timespec rem{};
  // An interrupted nanosleep stores the unslept time in rem, so the loop resumes with the
  // remainder and not the full time.
  while (nanosleep(&req, &rem) != 0 && errno == EINTR) {
    req = rem;
  }
}

bool SleepMsUnless(std::uint32_t ms, const std::function<bool()>& stop) {
  if (IClockSource* source = gSource.load(std::memory_order_acquire)) {
    return source->SleepMsUnless(ms, stop);
  }
  // What stops the sleep (a request from outside to end the program) is looked for this often.
  constexpr std::uint32_t kLookEveryMs = 10;
  const std::uint32_t start = MonotonicMs();
  for (;;) {
    if (stop()) {
      return false;
    }
    // Elapsed time is read from the clock, not summed from the naps, so naps that overrun do not
    // add up. A 25 ms sleep takes naps of about 10, 10 and 5 ms.
    const std::uint32_t slept = MonotonicMs() - start;
    if (slept >= ms) {
      return true;
    }
    SleepMs(std::min(ms - slept, kLookEveryMs));
  }
}

std::int64_t MonotonicDeadlineNs(std::int64_t nowNs, std::uint32_t targetMs, std::int64_t earlyNs) {
  const std::int64_t nowMs = nowNs / kNsPerMs;
  const std::uint32_t left = targetMs - static_cast<std::uint32_t>(nowMs);
  if (left == 0 || left >= 0x80000000u) {
    return nowNs;
  }
  // Counting from the whole millisecond hits the tick's edge: at 5,700,000 ns with target 8, left
  // is 3 and the deadline is 8,000,000 ns, not 8,700,000. The max keeps a large earlyNs from
  // giving a time before nowNs.
  return std::max((nowMs + left) * kNsPerMs - earlyNs, nowNs);
}

void SleepUntilMs(std::uint32_t targetMs, std::uint32_t earlyUs) {
  if (IClockSource* source = gSource.load(std::memory_order_acquire)) {
    source->SleepUntilMs(targetMs);
    return;
  }
  const std::int64_t now = MonotonicNs();
  const std::int64_t deadline = MonotonicDeadlineNs(now, targetMs, static_cast<std::int64_t>(earlyUs) * 1000);
  if (deadline <= now) {
    return;
  }
  const timespec at{static_cast<time_t>(deadline / 1000000000), static_cast<long>(deadline % 1000000000)};
  // An absolute deadline: a signal's interruption just sleeps again to the same moment.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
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

// Only the pointer is swapped and nothing here deletes a source, so it must outlive its
// installation.
IClockSource* SetClockSource(IClockSource* source) { return gSource.exchange(source, std::memory_order_acq_rel); }

}  // namespace platform
