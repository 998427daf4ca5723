/*
 * Supplies the shared millisecond time from the platform's monotonic clock; the precision flag and
 * minimum period are only reported and never alter GetTimeMs.
 */
#include "02-base/system/Clock.h"

#include "01-platform/Clock.h"

namespace {

bool gPreciseClock = true;
std::uint32_t gMinimumPeriod = 1;

}  // namespace

void InitClock() {
  gPreciseClock = true;
  gMinimumPeriod = 1;
}

constinit const CGlobalInit kClockChoiceGlobal{"clock source choice", &InitClock, nullptr};

bool IsPreciseClock() { return gPreciseClock; }

std::uint32_t GetClockMinimumPeriod() { return gMinimumPeriod; }

std::uint32_t GetTimeMs() { return platform::MonotonicMs(); }
