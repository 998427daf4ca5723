/*
 * Measures elapsed milliseconds by shifting the start time: started at 100 and paused from 150 to
 * 180, the start becomes 130, so at 200 it reads 70.
 */
#include "02-base/system/CStopwatch.h"

#include "02-base/system/Clock.h"

CStopwatch::CStopwatch() : startTime_(GetTimeMs()) {}

std::uint32_t CStopwatch::GetElapsed() const {
  return pauseDepth_ > 0 ? pauseTime_ - startTime_ : GetTimeMs() - startTime_;
}

void CStopwatch::Pause() {
  if (pauseDepth_++ == 0) {
    pauseTime_ = GetTimeMs();
  }
}

void CStopwatch::Resume() {
  if (pauseDepth_ == 0) {
    return;
  }
  if (--pauseDepth_ == 0) {
    startTime_ += GetTimeMs() - pauseTime_;
  }
}
