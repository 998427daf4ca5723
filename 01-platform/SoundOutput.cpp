/*
 * Opens the program's sound device, makes voices on it and turns voice calls into changes of the
 * state the mixer plays from. CreateVoice checks the description, fills a silent ring and gives
 * one VoiceState to both the mixer and the new SoundVoice, so each later call reaches the mixer
 * through that state, under its mutex. Calls that lock a range, move or read the cursor, or change
 * how the voice sounds let the mixer catch up before they take the mutex. Samples travel through
 * Lock, which copies a range out, and Unlock, which writes it back.
 */
#include "01-platform/SoundOutput.h"

#include <algorithm>
#include <new>
#include <utility>

#include "01-platform/HeadlessRun.h"
#include "01-platform/SoftwareMixer.h"
#include "01-platform/WindowBackEnd.h"
#include "01-platform/headless/NullSoundOutput.h"

namespace platform {

namespace {

std::unique_ptr<SoundOutput> OpenProgramOutput(SoundOpenFailure& failure) {
  // Without a desktop sound device the run is as silent as a headless one.
  const WindowBackEnd* backEnd = GetWindowBackEnd();
  if (IsHeadlessRun() || backEnd == nullptr) {
    // The silent device has no way to fail here, so any earlier reason is cleared.
    failure = SoundOpenFailure::kNone;
    return std::make_unique<NullSoundOutput>();
  }
  return backEnd->openSoundOutput(failure);
}

// Null means OpenProgramOutput decides; a set factory replaces that choice entirely, headless
// check included.
SoundOutputFactory gFactory = nullptr;

// Runs the body on the voice under its lock when the voice was made with the control.
template <typename Body>
SoundResult WithControl(VoiceState& voice, std::uint32_t control, Body body) {
  // The mutex stays held while the body runs and is not recursive, so a body must not lock the
  // voice again. That is also why the setters call CatchUp before they come here.
  std::lock_guard<std::mutex> guard(voice.mutex);
  if ((voice.flags & control) == 0) {
    return kSoundControlUnavailable;
  }
  return body(voice);
}

}  // namespace

bool IsPlayableFormat(const WaveFormat& format) {
  if (format.formatTag != kWaveFormatPcm || (format.channels != 1 && format.channels != 2) ||
      (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
    return false;
  }
  if (format.samplesPerSec < kFrequencyMin || format.samplesPerSec > kFrequencyMax) {
    return false;
  }
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame, and at 44100 Hz 176400 bytes a second. The
  // rate was limited above, so the product below stays far from overflowing 32 bits.
  const std::uint32_t blockAlign = format.channels * format.bitsPerSample / 8u;
  return format.blockAlign == blockAlign && format.avgBytesPerSec == blockAlign * format.samplesPerSec;
}

// ---- the voice ----

SoundVoice::SoundVoice(std::shared_ptr<SoftwareMixer> mixer, std::shared_ptr<VoiceState> state)
    : mixer_(std::move(mixer)), state_(std::move(state)) {}

// The mixer shares ownership of the state, so dropping our pointer alone would leave the voice in
// its list.
SoundVoice::~SoundVoice() { mixer_->Remove(state_.get()); }

SoundResult SoundVoice::Lock(std::uint32_t offset, std::uint32_t bytes, std::uint32_t flags, VoiceLock& lock) {
  // Cleared first, so that a refused lock hands back two empty parts.
  lock = {};
  mixer_->CatchUp();
  VoiceState& v = *state_;
  std::lock_guard<std::mutex> guard(v.mutex);
  const std::uint32_t size = static_cast<std::uint32_t>(v.ring.size());
  // One range at a time: a second lock would resize lockCopy while the caller still holds spans
  // into it.
  if (v.locked) {
    return kSoundInvalidCall;
  }
  if ((flags & kLockEntireBuffer) != 0) {
    offset = 0;
    bytes = size;
  } else if ((flags & kLockFromWriteCursor) != 0) {
    offset = v.WriteCursor();
  }
  if (offset >= size || bytes == 0 || bytes > size) {
    return kSoundInvalidParam;
  }
  try {
    v.lockCopy.resize(bytes);
  } catch (const std::bad_alloc&) {
    return kSoundOutOfMemory;
  }
  // A range past the end wraps: in a ring of 1000 bytes, 300 bytes from offset 900 become a first
  // part of 100 and a second of 200 taken from offset 0. Without wrapping the second part is
  // empty.
  const std::uint32_t firstBytes = std::min(bytes, size - offset);
  std::copy_n(v.ring.begin() + offset, firstBytes, v.lockCopy.begin());
  std::copy_n(v.ring.begin(), bytes - firstBytes, v.lockCopy.begin() + firstBytes);
  v.locked = true;
  v.lockOffset = offset;
  v.lockBytes = bytes;
  lock.first = std::span<std::uint8_t>(v.lockCopy.data(), firstBytes);
  lock.second = std::span<std::uint8_t>(v.lockCopy.data() + firstBytes, bytes - firstBytes);
  return kSoundOk;
}

SoundResult SoundVoice::Unlock(const VoiceLock& lock) {
  VoiceState& v = *state_;
  std::lock_guard<std::mutex> guard(v.mutex);
  // The parts handed back may be shorter than locked (only what was written), never elsewhere or longer.
  const std::uint32_t firstBytes =
      std::min<std::uint32_t>(v.lockBytes, static_cast<std::uint32_t>(v.ring.size()) - v.lockOffset);
  // An empty part is accepted and writes nothing, so handing back two empty parts ends the lock
  // with the ring unchanged.
  const bool firstOk =
      lock.first.empty() || (lock.first.data() == v.lockCopy.data() && lock.first.size() <= firstBytes);
  const bool secondOk = lock.second.empty() || (lock.second.data() == v.lockCopy.data() + firstBytes &&
                                                lock.second.size() <= v.lockBytes - firstBytes);
  // A refusal comes before any byte is copied and leaves the range locked, so the caller can still
  // unlock it with the right parts.
  if (!v.locked || !firstOk || !secondOk) {
    return kSoundInvalidParam;
  }
  std::copy(lock.first.begin(), lock.first.end(), v.ring.begin() + v.lockOffset);
  std::copy(lock.second.begin(), lock.second.end(), v.ring.begin());
  v.locked = false;
  return kSoundOk;
}

SoundResult SoundVoice::Play(std::uint32_t flags) {
  mixer_->CatchUp();
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->playing = true;
  // Replaced on each call: Play without the flag on a looping voice turns the looping off and
  // leaves the position alone.
  state_->looping = (flags & kPlayLooping) != 0;
  return kSoundOk;
}

SoundResult SoundVoice::Stop() {
  // Frames due before the stop are mixed while the voice still counts as playing, so the cursor
  // halts where the clock has got to.
  mixer_->CatchUp();
  std::lock_guard<std::mutex> guard(state_->mutex);
  state_->playing = false;
  return kSoundOk;
}

SoundResult SoundVoice::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
  mixer_->CatchUp();
  VoiceState& v = *state_;
  std::lock_guard<std::mutex> guard(v.mutex);
  // Either pointer may be null. Both cursors are read under one lock and so belong to the same
  // moment.
  if (play != nullptr) {
    *play = v.PlayCursor();
  }
  if (write != nullptr) {
    *write = v.WriteCursor();
  }
  return kSoundOk;
}

SoundResult SoundVoice::SetCurrentPosition(std::uint32_t offset) {
  mixer_->CatchUp();
  VoiceState& v = *state_;
  std::lock_guard<std::mutex> guard(v.mutex);
  if (offset >= v.ring.size()) {
    return kSoundInvalidParam;
  }
  // An offset inside the bytes past the last whole frame goes to the start.
  const std::uint64_t frame = offset / v.format.blockAlign;
  // The shift puts the frame number in the upper 32 bits and clears the fraction. Offsets round
  // down to a whole frame: with 4-byte frames, offset 10 becomes frame 2, which PlayCursor reports
  // as byte 8.
  v.position = frame < v.frames ? frame << 32 : 0;
  return kSoundOk;
}

SoundResult SoundVoice::GetStatus(std::uint32_t& status) {
  mixer_->CatchUp();
  std::lock_guard<std::mutex> guard(state_->mutex);
  status = 0;
  if (state_->playing) {
    // Looping is reported only together with playing, although the looping setting itself outlives
    // a Stop.
    status = kStatusPlaying | (state_->looping ? kStatusLooping : 0);
  }
  return kSoundOk;
}

SoundResult SoundVoice::SetVolume(std::int32_t volume) {
  // Output already due is mixed at the old volume before the new one takes hold; the pan and
  // frequency setters keep the same order.
  mixer_->CatchUp();
  return WithControl(*state_, kVoiceControlVolume, [&](VoiceState& v) {
    if (volume < kVolumeMin || volume > kVolumeMax) {
      return kSoundInvalidParam;
    }
    v.volume = volume;
    // The mixer works from the stored gains, so they must be renewed under the same lock as the
    // setting; SetPan does likewise.
    v.UpdateGains();
    return kSoundOk;
  });
}

SoundResult SoundVoice::GetVolume(std::int32_t& volume) {
  return WithControl(*state_, kVoiceControlVolume, [&](VoiceState& v) {
    volume = v.volume;
    return kSoundOk;
  });
}

SoundResult SoundVoice::SetPan(std::int32_t pan) {
  mixer_->CatchUp();
  return WithControl(*state_, kVoiceControlPan, [&](VoiceState& v) {
    if (pan < kPanLeft || pan > kPanRight) {
      return kSoundInvalidParam;
    }
    v.pan = pan;
    v.UpdateGains();
    return kSoundOk;
  });
}

SoundResult SoundVoice::GetPan(std::int32_t& pan) {
  return WithControl(*state_, kVoiceControlPan, [&](VoiceState& v) {
    pan = v.pan;
    return kSoundOk;
  });
}

SoundResult SoundVoice::SetFrequency(std::uint32_t frequency) {
  mixer_->CatchUp();
  return WithControl(*state_, kVoiceControlFrequency, [&](VoiceState& v) {
    if (frequency != kFrequencyOriginal && (frequency < kFrequencyMin || frequency > kFrequencyMax)) {
      return kSoundInvalidParam;
    }
    v.frequency = frequency;
    // The step follows from the voice's rate and the output rate: 22050 Hz against 44100 Hz
    // advances half a frame per output frame.
    v.UpdateStep(mixer_->OutputRate());
    return kSoundOk;
  });
}

SoundResult SoundVoice::GetFrequency(std::uint32_t& frequency) {
  return WithControl(*state_, kVoiceControlFrequency, [&](VoiceState& v) {
    frequency = v.frequency == kFrequencyOriginal ? v.format.samplesPerSec : v.frequency;
    return kSoundOk;
  });
}

SoundResult SoundVoice::Restore() { return kSoundOk; }

// Read without the mutex: CreateVoice sizes the ring before the voice is shared, and the calls
// here change its bytes but not its length.
std::uint32_t SoundVoice::GetSize() const { return static_cast<std::uint32_t>(state_->ring.size()); }

const WaveFormat& SoundVoice::GetFormat() const { return state_->format; }

// ---- the device ----

SoundOutput::SoundOutput() : mixer_(std::make_shared<SoftwareMixer>(kOutputRate)) {}

SoundOutput::~SoundOutput() = default;

SoundResult SoundOutput::CreateVoice(const VoiceDescription& description, std::unique_ptr<SoundVoice>& voice) {
  voice.reset();
  if ((description.flags & kVoiceControlPositionNotify) != 0) {
    return kSoundControlUnavailable;
  }
  if (!IsPlayableFormat(description.format)) {
    return kSoundBadFormat;
  }
  if (description.bytes < kVoiceBytesMin || description.bytes > kVoiceBytesMax ||
      description.bytes < description.format.blockAlign) {
    return kSoundInvalidParam;
  }
  std::shared_ptr<VoiceState> state;
  try {
    state = std::make_shared<VoiceState>();
    // Silence is the middle of the sample range: 0x80 for unsigned 8-bit samples, 0 for signed
    // 16-bit ones.
    state->ring.assign(description.bytes, description.format.bitsPerSample == 8 ? 0x80 : 0);
  } catch (const std::bad_alloc&) {
    return kSoundOutOfMemory;
  }
  state->format = description.format;
  state->flags = description.flags;
  // Rounds down: 10 bytes of 4-byte frames make 2 frames, and the last 2 bytes are not played.
  state->frames = description.bytes / description.format.blockAlign;
  state->UpdateStep(kOutputRate);
  state->UpdateGains();
  // Added last, once format, frames, step and gains are set, because from here on the mixer may
  // read the state from another thread.
  mixer_->Add(state);
  // The constructor is private and open to this class as a friend, which std::make_unique is not.
  voice.reset(new SoundVoice(mixer_, std::move(state)));
  return kSoundOk;
}

std::unique_ptr<SoundOutput> OpenSoundOutput(SoundOpenFailure& failure) {
  // Set before the choice, so a factory that succeeds without touching the reason still reports
  // none.
  failure = SoundOpenFailure::kNone;
  return gFactory != nullptr ? gFactory(failure) : OpenProgramOutput(failure);
}

SoundOutputFactory SetSoundOutputFactory(SoundOutputFactory factory) { return std::exchange(gFactory, factory); }

}  // namespace platform
