#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace platform {

// Our sound output in place of DirectSound: a device (SoundOutput) on which voices (secondary buffers) are made.
// A voice holds PCM bytes in a ring that the device's software mixer plays from a play cursor, once or in a loop,
// at a volume in hundredths of a decibel, a pan and a frequency. The desktop backend feeds SDL2 audio; the
// headless one mixes into memory as far as the program clock has moved, so that tests step its cursors.

// The PCM description a sound file gives and a voice plays: the 18-byte Windows wave-format record.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
};
inline constexpr std::uint16_t kWaveFormatPcm = 1;

// What a voice plays: PCM, 1 or 2 channels of 8 (unsigned) or 16 (signed) bits, block align = channels x bytes,
// average bytes per second = block align x rate, a rate of 100 to 200000 Hz.
bool IsPlayableFormat(const WaveFormat& format);

// Results, with DirectSound's values so that they can stand as the system error of a report.
using SoundResult = std::uint32_t;
inline constexpr SoundResult kSoundOk = 0;
inline constexpr SoundResult kSoundInvalidParam = 0x80070057;
inline constexpr SoundResult kSoundOutOfMemory = 0x8007000E;
inline constexpr SoundResult kSoundInvalidCall = 0x88780032;
inline constexpr SoundResult kSoundBadFormat = 0x88780064;
inline constexpr SoundResult kSoundControlUnavailable = 0x8878001E;
inline constexpr SoundResult kSoundBufferLost = 0x88780096;
inline bool SoundFailed(SoundResult result) { return (result & 0x80000000u) != 0; }

// Voice capabilities asked for at creation. A voice without a control refuses its setter and getter with
// kSoundControlUnavailable. Position notification is not offered (asking for it fails the creation the same way);
// the other flags are accepted and change nothing here.
inline constexpr std::uint32_t kVoiceControlFrequency = 0x20;
inline constexpr std::uint32_t kVoiceControlPan = 0x40;
inline constexpr std::uint32_t kVoiceControlVolume = 0x80;
inline constexpr std::uint32_t kVoiceControlPositionNotify = 0x100;
inline constexpr std::uint32_t kVoiceGlobalFocus = 0x8000;
inline constexpr std::uint32_t kVoiceGetCurrentPosition2 = 0x10000;

// Lock flags: from the write cursor (the offset is ignored), or the whole ring (the size is ignored).
inline constexpr std::uint32_t kLockFromWriteCursor = 1;
inline constexpr std::uint32_t kLockEntireBuffer = 2;
// Play flag.
inline constexpr std::uint32_t kPlayLooping = 1;
// Status bits.
inline constexpr std::uint32_t kStatusPlaying = 1;
inline constexpr std::uint32_t kStatusBufferLost = 2;
inline constexpr std::uint32_t kStatusLooping = 4;

// Limits of volumes (hundredths of a decibel), pans and frequencies; frequency 0 means the format's own rate.
inline constexpr std::int32_t kVolumeMin = -10000;
inline constexpr std::int32_t kVolumeMax = 0;
inline constexpr std::int32_t kPanLeft = -10000;
inline constexpr std::int32_t kPanRight = 10000;
inline constexpr std::uint32_t kFrequencyOriginal = 0;
inline constexpr std::uint32_t kFrequencyMin = 100;
inline constexpr std::uint32_t kFrequencyMax = 200000;
// Ring sizes in bytes.
inline constexpr std::uint32_t kVoiceBytesMin = 4;
inline constexpr std::uint32_t kVoiceBytesMax = 0x0FFFFFFF;

struct VoiceDescription {
  std::uint32_t flags = 0;
  std::uint32_t bytes = 0;
  WaveFormat format;
};

// The two parts of a locked range: the second is the start of the ring when the range runs past its end.
struct VoiceLock {
  std::span<std::uint8_t> first;
  std::span<std::uint8_t> second;
};

class SoftwareMixer;
struct VoiceState;

// One voice. Every call may come from any thread; a voice holds one lock at a time. What a lock hands out is a
// copy of the range, written back into the ring by Unlock, so the mixer never reads bytes being written. The
// ring plays whole sample frames: bytes past the last whole frame are never heard.
class SoundVoice {
 public:
  ~SoundVoice();
  SoundVoice(const SoundVoice&) = delete;
  SoundVoice& operator=(const SoundVoice&) = delete;

  SoundResult Lock(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags, VoiceLock& lock);
  SoundResult Unlock(const VoiceLock& lock);
  // Starts (or goes on) playing from the play cursor; calling it again while playing changes only the looping.
  SoundResult Play(std::uint32_t flags);
  // Stops where the cursor is.
  SoundResult Stop();
  // Byte offsets of the next frame to be played and of the first frame free for writing. A voice that has played
  // to its end without looping stops with its cursor at 0.
  SoundResult GetCurrentPosition(std::uint32_t* play, std::uint32_t* write);
  SoundResult SetCurrentPosition(std::uint32_t offset);
  SoundResult GetStatus(std::uint32_t& status);
  SoundResult SetVolume(std::int32_t volume);
  SoundResult GetVolume(std::int32_t& volume);
  SoundResult SetPan(std::int32_t pan);
  SoundResult GetPan(std::int32_t& pan);
  SoundResult SetFrequency(std::uint32_t frequency);
  // The rate in use (the format's own while frequency 0 is set).
  SoundResult GetFrequency(std::uint32_t& frequency);
  // Our voices are never lost; always succeeds.
  SoundResult Restore();

  std::uint32_t GetSize() const;
  const WaveFormat& GetFormat() const;

 private:
  friend class SoundOutput;
  SoundVoice(std::shared_ptr<SoftwareMixer> mixer, std::shared_ptr<VoiceState> state);

  std::shared_ptr<SoftwareMixer> mixer_;
  std::shared_ptr<VoiceState> state_;
};

// The device. Its voices may outlive it (they keep the mixer), but nothing is heard once it is gone.
class SoundOutput {
 public:
  virtual ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  // kSoundInvalidParam for a size outside the limits or smaller than one frame, kSoundBadFormat for a format
  // IsPlayableFormat refuses, kSoundControlUnavailable for position notification.
  SoundResult CreateVoice(const VoiceDescription& description, std::unique_ptr<SoundVoice>& voice);

  // "sdl:pulseaudio", "null".
  virtual std::string DriverName() const = 0;

  // The rate of the mixed output (stereo, 16 bits).
  static constexpr std::uint32_t kOutputRate = 44100;

 protected:
  SoundOutput();
  SoftwareMixer& Mixer() { return *mixer_; }
  const std::shared_ptr<SoftwareMixer>& SharedMixer() const { return mixer_; }

 private:
  std::shared_ptr<SoftwareMixer> mixer_;
};

// Why no device could be had.
enum class SoundOpenFailure { kNone, kNoAudioSystem, kNoDevice };

// The program's device: the headless one when the program runs without a desktop, otherwise SDL2 audio on the
// default output; null with the reason when it cannot start.
std::unique_ptr<SoundOutput> OpenSoundOutput(SoundOpenFailure& failure);

// Tests replace the choice (nullptr restores it) and get the previous one back.
using SoundOutputFactory = std::unique_ptr<SoundOutput> (*)(SoundOpenFailure& failure);
SoundOutputFactory SetSoundOutputFactory(SoundOutputFactory factory);

}  // namespace platform
