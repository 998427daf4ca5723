#pragma once

#include <memory>

#include "07-app/game/GameRuntime.h"
#include "08-media/device/SilentLoopBuffer.h"

// The game window's noise-cut buffer: the silent loop buffer on the shared device.
class CNoiseCutBuffer final : public INoiseCutBuffer {
 public:
  // Null when the device has no output.
  static std::unique_ptr<CNoiseCutBuffer> Create();

  void Play() override { buffer_.Play(); }
  void Stop() override { buffer_.Release(); }

 private:
  CNoiseCutBuffer() = default;

  CSilentLoopBuffer buffer_;
};
