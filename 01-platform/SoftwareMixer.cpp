/*
 * Mixes playing voices into 16-bit interleaved stereo, resampling each one by linear
 * interpolation. Mix fills a caller's buffer; after FollowClock, CatchUp instead mixes as many
 * frames as the clock has advanced, keeping them only when capture is on. Both end in MixLocked,
 * which sums the voices as floats chunk by chunk and converts the sum. The mixer's mutex is taken
 * before a voice's mutex, so code holding a voice's mutex must not call the mixer.
 */
#include "01-platform/SoftwareMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "01-platform/Clock.h"

namespace platform {

namespace {

// Positions and steps are 32.32 fixed point: the upper half is the frame index, the lower half the
// fraction between two frames. This is one whole frame.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;
constexpr float kFractionScale = 1.0f / 4294967296.0f;
constexpr std::uint32_t kChunkFrames = 512;
constexpr std::uint64_t kLongestCatchUpSeconds = 60;

// Sample readers: both give the sample on the 16-bit scale.
struct Unsigned8 {
  static constexpr std::uint32_t kBytes = 1;
  // Unsigned 8-bit silence is 128, so 0 becomes -32768 and 255 becomes 32512.
  static float At(const std::uint8_t* p) { return static_cast<float>(static_cast<int>(*p) - 128) * 256.0f; }
};
struct Signed16 {
  static constexpr std::uint32_t kBytes = 2;
  static float At(const std::uint8_t* p) {
    std::int16_t v;
    // Copying the bytes avoids any demand on the alignment of p.
    std::memcpy(&v, p, sizeof v);
    return static_cast<float>(v);
  }
};

// Sample format and channel count are template parameters, so the inner loop holds no format
// tests.
template <typename Sample, int Channels>
struct FrameMixer {
  static constexpr std::uint32_t kFrameBytes = Sample::kBytes * Channels;

  // One output frame from the frame at f and the one at next, fraction of the way between them.
  static void Add(const std::uint8_t* f, const std::uint8_t* next, float fraction, float gainLeft, float gainRight,
                  float* out) {
    if constexpr (Channels == 1) {
      const float s0 = Sample::At(f);
      const float v = s0 + (Sample::At(next) - s0) * fraction;
      out[0] += v * gainLeft;
      out[1] += v * gainRight;
    } else {
      const float l0 = Sample::At(f);
      const float r0 = Sample::At(f + Sample::kBytes);
      const float l = l0 + (Sample::At(next) - l0) * fraction;
      const float r = r0 + (Sample::At(next + Sample::kBytes) - r0) * fraction;
      out[0] += l * gainLeft;
      out[1] += r * gainRight;
    }
  }

  // Adds count output frames of the voice to out (interleaved stereo) and moves its position on.
  static void Run(VoiceState& voice, float* out, std::uint32_t count) {
    // The ring must hold at least one frame and step must not be 0, since both are used as
    // divisors below. The caller holds the voice's mutex.
    const std::uint8_t* data = voice.ring.data();
    const std::uint64_t end = std::uint64_t{voice.frames} << 32;
    // Positions below this have their next frame inside the ring.
    const std::uint64_t lastStart = end - kOne;
    const std::uint64_t step = voice.step;
    const float gainLeft = voice.gainLeft;
    const float gainRight = voice.gainRight;
    std::uint64_t pos = voice.position;
    std::uint32_t k = 0;
    // Past the end: a looping voice wraps, another one has played out and stops at the start.
    auto wrap = [&]() {
      if (pos < end) {
        return true;
      }
      if (!voice.looping) {
        voice.playing = false;
        pos = 0;
        return false;
      }
      // A remainder rather than one subtraction, because a large step can pass a short ring more
      // than once.
      pos %= end;
      return true;
    };
    while (k < count && wrap()) {
      if (pos < lastStart) {
        // Counts, rounding up, the steps that start below lastStart, so the inner loop needs no
        // wrap test. In a 4-frame ring with a step of 2 frames, lastStart is 3 and n is 2:
        // positions 0 and 2 are mixed, and pos ends at 4, ready to wrap.
        std::uint64_t n = (lastStart - pos + step - 1) / step;
        n = std::min<std::uint64_t>(n, count - k);
        for (; n > 0; --n, ++k) {
          const std::uint8_t* f = data + (pos >> 32) * kFrameBytes;
          Add(f, f + kFrameBytes, static_cast<float>(static_cast<std::uint32_t>(pos)) * kFractionScale, gainLeft,
              gainRight, out + 2 * k);
          pos += step;
        }
        continue;
      }
      const std::uint8_t* f = data + (pos >> 32) * kFrameBytes;
      // The last frame has no successor in the ring: a looping voice blends into its first frame,
      // another one holds its last value.
      Add(f, voice.looping ? data : f, static_cast<float>(static_cast<std::uint32_t>(pos)) * kFractionScale, gainLeft,
          gainRight, out + 2 * k);
      ++k;
      pos += step;
    }
    // Wraps once more so that the stored position lies inside the ring, and a voice that ended
    // exactly with this block stops now.
    wrap();
    voice.position = pos;
  }
};

void MixVoice(VoiceState& voice, float* out, std::uint32_t count) {
  const bool wide = voice.format.bitsPerSample == 16;
  const bool stereo = voice.format.channels == 2;
  if (wide) {
    stereo ? FrameMixer<Signed16, 2>::Run(voice, out, count) : FrameMixer<Signed16, 1>::Run(voice, out, count);
  } else {
    stereo ? FrameMixer<Unsigned8, 2>::Run(voice, out, count) : FrameMixer<Unsigned8, 1>::Run(voice, out, count);
  }
}

std::int16_t ToSample(float v) {
  // The sum of several voices can leave the 16-bit range; limiting it first makes 40000 come out
  // as 32767 and not wrap in the cast.
  v = std::clamp(v, -32768.0f, 32767.0f);
  return static_cast<std::int16_t>(std::lrint(v));
}

}  // namespace

// Volume counts hundredths of a decibel: 0 gives 1.0, -600 about 0.5 and -2000 gives 0.1. The
// minimum is made exact silence, which the formula would not reach.
float VolumeGain(std::int32_t volume) {
  if (volume <= kVolumeMin) {
    return 0.0f;
  }
  return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

void VoiceState::UpdateStep(std::uint32_t outputRate) {
  const std::uint32_t rate = frequency == kFrequencyOriginal ? format.samplesPerSec : frequency;
  // A 22050 Hz voice on a 44100 Hz output gets 0x80000000, half a frame per output frame.
  step = (std::uint64_t{rate} << 32) / outputRate;
}

// Mixing reads only the stored gains, so this must run after a change of volume or pan. With
// volume 0 and pan 600 the left gain is about 0.5 and the right stays 1.
void VoiceState::UpdateGains() {
  const float gain = VolumeGain(volume);
  // A pan attenuates the far side by its amount.
  gainLeft = gain * (pan > 0 ? VolumeGain(-pan) : 1.0f);
  gainRight = gain * (pan < 0 ? VolumeGain(pan) : 1.0f);
}

std::uint32_t VoiceState::PlayCursor() const { return static_cast<std::uint32_t>(position >> 32) * format.blockAlign; }

// In bytes, like PlayCursor. While playing it is one frame ahead and wraps: in a 4-frame ring,
// frame 3 gives 0.
std::uint32_t VoiceState::WriteCursor() const {
  const std::uint64_t frame = position >> 32;
  return static_cast<std::uint32_t>(playing ? (frame + 1) % frames : frame) * format.blockAlign;
}

SoftwareMixer::SoftwareMixer(std::uint32_t outputRate) : outputRate_(outputRate) {}

void SoftwareMixer::Add(const std::shared_ptr<VoiceState>& voice) {
  std::lock_guard<std::mutex> guard(mutex_);
  voices_.push_back(voice);
}

// Mixing holds the same mutex throughout, so once this returns no mix is using the voice.
void SoftwareMixer::Remove(const VoiceState* voice) {
  std::lock_guard<std::mutex> guard(mutex_);
  std::erase_if(voices_, [voice](const std::shared_ptr<VoiceState>& v) { return v.get() == voice; });
}

void SoftwareMixer::Mix(std::span<std::int16_t> stereo) {
  std::lock_guard<std::mutex> guard(mutex_);
  MixLocked(stereo);
}

void SoftwareMixer::MixLocked(std::span<std::int16_t> stereo) {
  accumulator_.resize(2 * kChunkFrames);
  std::size_t done = 0;
  // Whole frames only; an odd last sample is left untouched.
  const std::size_t total = stereo.size() / 2;
  while (done < total) {
    const std::uint32_t count = static_cast<std::uint32_t>(std::min<std::size_t>(kChunkFrames, total - done));
    float* out = accumulator_.data();
    std::fill_n(out, 2 * count, 0.0f);
    for (const std::shared_ptr<VoiceState>& voice : voices_) {
      std::lock_guard<std::mutex> voiceGuard(voice->mutex);
      if (voice->playing) {
        MixVoice(*voice, out, count);
      }
    }
    std::int16_t* target = stereo.data() + 2 * done;
    for (std::uint32_t i = 0; i < 2 * count; ++i) {
      target[i] = ToSample(out[i]);
    }
    done += count;
  }
}

void SoftwareMixer::FollowClock(bool capture) {
  std::lock_guard<std::mutex> guard(mutex_);
  // A repeated call first mixes the time up to now under the old capture setting. It then drops
  // whatever was captured, so TakeCapture has to come before it.
  if (followClock_) {
    CatchUpLocked();
  } else {
    followClock_ = true;
    lastClockMs_ = MonotonicMs();
  }
  capture_ = capture;
  captured_.clear();
}

void SoftwareMixer::CatchUp() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (followClock_) {
    CatchUpLocked();
  }
}

void SoftwareMixer::CatchUpLocked() {
  const std::uint32_t now = MonotonicMs();
  // Unsigned subtraction gives the right distance even when the 32-bit clock has wrapped in
  // between.
  elapsedMs_ += static_cast<std::uint32_t>(now - lastClockMs_);
  lastClockMs_ = now;
  // Derived from the total time so that rounding does not add up: at 44100 Hz, ten calls 1 ms
  // apart reach 441 frames, where 44 per call would give 440.
  const std::uint64_t target = elapsedMs_ * outputRate_ / 1000;
  const std::uint64_t longest = kLongestCatchUpSeconds * outputRate_;
  // After a longer gap only the last 60 seconds are mixed. The skipped frames do not move the
  // voices on.
  if (target - mixedFrames_ > longest) {
    mixedFrames_ = target - longest;
  }
  scratch_.resize(2 * std::size_t{kChunkFrames} * 8);
  while (mixedFrames_ < target) {
    const std::size_t frames = std::min<std::uint64_t>(scratch_.size() / 2, target - mixedFrames_);
    const std::span<std::int16_t> chunk(scratch_.data(), 2 * frames);
    // Mixed even without capture, because this is what advances the voices and stops those that
    // have played out.
    MixLocked(chunk);
    if (capture_) {
      captured_.insert(captured_.end(), chunk.begin(), chunk.end());
    }
    mixedFrames_ += frames;
  }
}

// Leaves the capture empty and does not catch up itself, so CatchUp must run first to include the
// time until now.
std::vector<std::int16_t> SoftwareMixer::TakeCapture() {
  std::lock_guard<std::mutex> guard(mutex_);
  return std::exchange(captured_, {});
}

}  // namespace platform
