#pragma once

#include <atomic>
#include <cstdint>

#include "01-platform/Clock.h"

// The walk's stepped clock: each pass of the main loop starts 17 ms after the one before, so every frame counts
// one step of game time whatever the computer's speed. Sleeping moves the clock on by the time slept and a spin turn
// by 1 ms, so waits on the clock end; a frame that slept beyond its step starts the next step from there.
class CWalkClock : public platform::IClockSource {
 public:
  static constexpr std::uint32_t kFrameMs = 17;

  std::uint32_t NowMs() override { return now_.load(); }
  void SleepMs(std::uint32_t ms) override { now_ += ms; }
  void SpinPause() override { now_ += 1; }

  // The start of the next pass.
  void NextFrame() {
    frameStart_ += kFrameMs;
    const std::uint32_t now = now_.load();
    if (static_cast<std::int32_t>(now - frameStart_) > 0) {
      frameStart_ = now;
    }
    now_.store(frameStart_);
  }

 private:
  // Sound buffers may read the clock from their own threads.
  std::atomic<std::uint32_t> now_{0};
  std::uint32_t frameStart_ = 0;
};
