#pragma once

#include <cstdint>

#include "02-base/startup/CGlobalInit.h"

// The millisecond clock of everything timed (sound positions, actions, frame pacing): unsigned 32-bit, wrapping
// after about 49.7 days, so every difference is taken unsigned.

// Chooses the clock source; run among the start-up globals and again by the display start-up. The monotonic clock
// here is always precise, so the choice is always the precise clock with a minimum period of 1 ms.
void InitClock();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kClockChoiceGlobal;
// True when the precise clock is chosen (the multimedia timer's role).
bool IsPreciseClock();
// The timer's minimum period in ms, for the display start-up's timer resolution request.
std::uint32_t GetClockMinimumPeriod();

std::uint32_t GetTimeMs();
