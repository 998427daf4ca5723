#include "02-base/system/CFrameTimer.h"

#include <cmath>

#include "01-platform/Clock.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/Clock.h"

namespace {

// The last stretch of a frame is spun rather than slept: a sleep to an absolute deadline wakes up within tens of
// microseconds on Linux, so a short spin keeps frames on the millisecond without burning the processor.
constexpr std::uint32_t kSpinUs = 200;

}  // namespace

void CFrameTimer::Start(std::uint32_t fps) {
  startTime_ = GetTimeMs();
  fps_ = fps;
  if (fps != 0) {
    interval_ = 1000.0 / fps;
    accumulator_ = 0.0;
  }
}

void CFrameTimer::Resynchronize() { startTime_ = GetTimeMs(); }

void CFrameTimer::WaitFrame() {
  const std::uint32_t now = GetTimeMs();
  if (fps_ == 0) {
    return;
  }
  accumulator_ = (accumulator_ - std::trunc(accumulator_)) + interval_;
  const auto wait = static_cast<std::uint32_t>(accumulator_);
  const std::uint32_t elapsed = now - startTime_;
  if (elapsed >= wait) {
    startTime_ = now;
    return;
  }
  platform::SleepUntilMs(startTime_ + wait, kSpinUs);
  while (GetTimeMs() - startTime_ < wait) {
    platform::SpinPause();
  }
  startTime_ += wait;
}

namespace {

// The main loop's timer starts at 60 frames per second on the clock chosen before it.
constexpr std::uint32_t kInitialFps = 60;
constinit CGlobalSlot<CFrameTimer> gFrameTimer{
    [](void* storage) { (::new (storage) CFrameTimer())->Start(kInitialFps); }};

}  // namespace

constinit const CGlobalInit kFrameTimerGlobal = GlobalSlotInit<gFrameTimer>("frame timer");

CFrameTimer& GetMainFrameTimer() { return gFrameTimer.Get(); }
