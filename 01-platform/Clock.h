#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The millisecond clock of everything timed: monotonic, unsigned 32-bit, wrapping; differences are taken unsigned.
class IClockSource {
 public:
  virtual ~IClockSource() = default;
  virtual std::uint32_t NowMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
  // Sleeps until the clock reads targetMs (a time already reached, or more than 2^31 ms ahead, returns at once).
  virtual void SleepUntilMs(std::uint32_t targetMs);
  // One turn of a busy wait on the clock.
  virtual void SpinPause() {}
  // Sleeps ms unless `stop` holds first; false when it did. A clock that moves only when told to asks once.
  virtual bool SleepMsUnless(std::uint32_t ms, const std::function<bool()>& stop);
};

std::uint32_t MonotonicMs();
void SleepMs(std::uint32_t ms);
// Sleeps ms, or less when `stop` comes to hold: it is asked at once and again every few milliseconds. False when it
// ended the sleep early.
bool SleepMsUnless(std::uint32_t ms, const std::function<bool()>& stop);
// Sleeps until MonotonicMs reads targetMs, waking up to earlyUs microseconds before that moment so that the caller
// can spin the rest on the clock: the real clock sleeps to an absolute deadline (clock_nanosleep with
// TIMER_ABSTIME), so neither the time spent before the call nor a signal makes it sleep too long or too short.
void SleepUntilMs(std::uint32_t targetMs, std::uint32_t earlyUs);
// The absolute CLOCK_MONOTONIC time in ns at which the millisecond clock, read as nowNs, reaches targetMs, less
// earlyNs; nowNs itself when targetMs is reached already or lies more than 2^31 ms ahead (in the past).
std::int64_t MonotonicDeadlineNs(std::int64_t nowNs, std::uint32_t targetMs, std::int64_t earlyNs);
// Call once per turn of a loop that spins until the clock reaches a time: a test clock moves on by 1 ms, so that
// such loops end under it too.
void SpinPause();

// Installs a clock (tests install one they advance); nullptr restores the real clock. Returns the previous one.
IClockSource* SetClockSource(IClockSource* source);

// A clock that moves only when told to; sleeping advances it by the time slept, a spin turn by 1 ms.
class ManualClock : public IClockSource {
 public:
  explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t NowMs() override { return now_; }
  void SleepMs(std::uint32_t ms) override { now_ += ms; }
  void SpinPause() override { now_ += 1; }
  void Advance(std::uint32_t ms) { now_ += ms; }
  void Set(std::uint32_t ms) { now_ = ms; }

 private:
  std::uint32_t now_;
};

}  // namespace platform
