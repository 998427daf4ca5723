#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "01-platform/SoundOutput.h"

namespace platform {

// What the mixer and a voice share, under the voice's mutex.
struct VoiceState {
  std::mutex mutex;
  WaveFormat format;
  std::uint32_t flags = 0;
  std::vector<std::uint8_t> ring;
  std::uint32_t frames = 0;  // whole frames in the ring
  // Play position in frames, 32.32 fixed point.
  std::uint64_t position = 0;
  bool playing = false;
  bool looping = false;
  std::int32_t volume = 0;
  std::int32_t pan = 0;
  std::uint32_t frequency = kFrequencyOriginal;
  // Position step per output frame (32.32) and the two channel gains, kept in step with the settings above.
  std::uint64_t step = 0;
  float gainLeft = 1.0f;
  float gainRight = 1.0f;
  // The range handed out by Lock and its copy.
  bool locked = false;
  std::uint32_t lockOffset = 0;
  std::uint32_t lockBytes = 0;
  std::vector<std::uint8_t> lockCopy;

  void UpdateStep(std::uint32_t outputRate);
  void UpdateGains();
  // Byte offsets of the frame at the play position, and of the first frame the mixer will not read before it
  // moves on (it reads the frame after the cursor too while playing).
  std::uint32_t PlayCursor() const;
  std::uint32_t WriteCursor() const;
};

// Gain of a volume in hundredths of a decibel: 10^(v/2000); -10000 and below are silence.
float VolumeGain(std::int32_t volume);

// Mixes every playing voice into 16-bit stereo at a fixed output rate: linear interpolation between neighbouring
// frames (the frame after the last is the first when looping), volume and pan gains, sums clipped to 16 bits.
class SoftwareMixer {
 public:
  explicit SoftwareMixer(std::uint32_t outputRate);

  std::uint32_t OutputRate() const { return outputRate_; }

  void Add(const std::shared_ptr<VoiceState>& voice);
  void Remove(const VoiceState* voice);

  // Writes the next frames of the mix (interleaved left, right) over the span.
  void Mix(std::span<std::int16_t> stereo);

  // Headless mixing: from now on every voice call first mixes as many output frames as the program clock has moved
  // since the previous call (at most a minute's worth at once; a longer stall is skipped). With capture on, the
  // frames mixed from now on are kept for TakeCapture.
  void FollowClock(bool capture);
  void CatchUp();
  std::vector<std::int16_t> TakeCapture();

 private:
  void MixLocked(std::span<std::int16_t> stereo);
  void CatchUpLocked();

  const std::uint32_t outputRate_;
  std::mutex mutex_;
  std::vector<std::shared_ptr<VoiceState>> voices_;
  std::vector<float> accumulator_;
  bool followClock_ = false;
  bool capture_ = false;
  std::uint32_t lastClockMs_ = 0;
  std::uint64_t elapsedMs_ = 0;
  std::uint64_t mixedFrames_ = 0;
  std::vector<std::int16_t> scratch_;
  std::vector<std::int16_t> captured_;
};

}  // namespace platform
