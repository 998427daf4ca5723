#pragma once

#include <cstdint>

#include "02-base/system/CStopwatch.h"

// The clock of a movie that has no sound to follow: a stopwatch that leaves paused time out, started at an offset.
class CMovieClock {
 public:
  // Counts from atMs, starting now.
  void Restart(std::int64_t atMs = 0) {
    stopwatch_ = CStopwatch();
    offset_ = atMs;
  }
  void Pause() { stopwatch_.Pause(); }
  void Resume() { stopwatch_.Resume(); }
  std::int64_t GetMs() const { return offset_ + stopwatch_.GetElapsed(); }

  // A looping movie's position wraps at a non-zero duration.
  static std::int64_t Wrap(std::int64_t ms, int duration, bool loop) {
    if (!loop || duration == 0) {
      return ms;
    }
    const std::int64_t wrapped = ms % duration;
    return wrapped < 0 ? wrapped + duration : wrapped;
  }

 private:
  CStopwatch stopwatch_;
  std::int64_t offset_ = 0;
};
