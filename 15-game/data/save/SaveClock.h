#pragma once

#include <ctime>

#include "02-base/serial/CDateTime.h"

// The wall clock of the save data, in the user's local calendar time: the time a file is written, and the epoch
// (time 0) that stands for "never".
CDateTime GetLocalNow();
CDateTime GetLocalEpoch();

// Tests: fixes what GetLocalNow answers; nullptr restores the real clock.
void SetLocalNowForTest(const std::tm* now);
