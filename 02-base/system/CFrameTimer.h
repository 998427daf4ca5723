#pragma once

#include <cstdint>

#include "02-base/startup/CGlobalInit.h"

// Paces the main loop at a frame rate: WaitFrame, called once per pass after drawing, sleeps to the frame's deadline
// on the clock, waking a fraction of a millisecond early, and spins on the clock for the rest: frames accurate to
// the millisecond at little processor time.
class CFrameTimer {
 public:
  // Restarts the pacing at fps frames per second; 0 turns pacing off.
  void Start(std::uint32_t fps);
  // Waits until the current frame's time is up. Fractions of a millisecond carry over (60 fps waits 16, 17, 17);
  // the next frame is measured from the planned start; a late frame restarts from now and is not caught up.
  void WaitFrame();
  // Measures the next frame from now (after the window was activated again).
  void Resynchronize();

  std::uint32_t GetFps() const { return fps_; }
  std::uint32_t GetStartTime() const { return startTime_; }
  double GetInterval() const { return interval_; }

 private:
  std::uint32_t fps_ = 0;
  double interval_ = 0.0;
  double accumulator_ = 0.0;
  std::uint32_t startTime_ = 0;
};

// The main loop's frame timer.
CFrameTimer& GetMainFrameTimer();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kFrameTimerGlobal;
