#pragma once

#include <cstdint>

// Measures play time with nestable pauses: time spent paused does not count.
class CStopwatch {
 public:
  CStopwatch();

  std::uint32_t GetElapsed() const;
  void Pause();
  // Leaves one pause; leaving the last one restarts the count. A Resume without a Pause is ignored.
  void Resume();
  bool IsPaused() const { return pauseDepth_ > 0; }

 private:
  std::uint32_t startTime_;
  std::uint32_t pauseTime_ = 0;
  int pauseDepth_ = 0;
};
