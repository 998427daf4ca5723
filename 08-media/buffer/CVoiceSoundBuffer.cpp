/*
 * Keeps the play state shared by the static and stream buffers and drives one voice through hooks
 * that they supply. Play, Resume and PlayFrom set a start time, an offset and an end time; then
 * the voice is started audible, started at minimum volume, or left halted while only the clock
 * runs. Resync turns the offset into a place in the sound, seeks there and starts the voice. Mute,
 * frequency and skip changes use the same fields to hand over between voice and clock without
 * losing the position.
 */
#include "08-media/buffer/CVoiceSoundBuffer.h"

#include <algorithm>

#include "02-base/system/Clock.h"
#include "08-media/SoundError.h"
#include "08-media/source/AudioSource.h"

namespace {

// Creation flags: current position 2, global focus, volume, pan and frequency; then fewer controls while the
// device refuses one.
constexpr std::uint32_t kCreateFlags[] = {0x180E0, 0x180C0, 0x18080, 0x18000, 0x10000, 0};

}  // namespace

// The base class's CSoundUser is constructed first, so this buffer is already a user of the device
// when the output is fetched.
CVoiceSoundBuffer::CVoiceSoundBuffer() : output_(GetSharedSoundOutput()) {}

// Closes an open buffer first, then keeps the source pointer and its length; the length is not
// checked here, so each Open does that itself.
bool CVoiceSoundBuffer::BeginOpen(CAudioSource* source) {
  if (open_) {
    Close();
  }
  if (output_ == nullptr || source == nullptr) {
    return false;
  }
  source_ = source;
  length_ = source->GetLength();
  return true;
}

std::uint32_t CVoiceSoundBuffer::Now() { return GetTimeMs(); }

void CVoiceSoundBuffer::CreateVoice(std::uint64_t bytes, const FailureLines& lines) {
  platform::VoiceDescription description;
  // A size the device cannot hold is refused by it like any other bad size.
  description.bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, platform::kVoiceBytesMax + 1ull));
  description.format = source_->GetFormat();
  platform::SoundResult result = platform::kSoundControlUnavailable;
  for (std::uint32_t flags : kCreateFlags) {
    description.flags = flags;
    result = output_->CreateVoice(description, voice_);
    // Only a refused control leads to another try with fewer flags; success or any other error
    // ends the loop.
    if (result != platform::kSoundControlUnavailable) {
      break;
    }
  }
  if (platform::SoundFailed(result) || voice_ == nullptr) {
    voice_.reset();
    RaiseSoundError(lines.fileId, lines.createVoice, result);
  }
}

std::uint64_t CVoiceSoundBuffer::BytesOfMs(std::uint64_t ms) const {
  const std::uint64_t align = source_ != nullptr ? source_->GetBlockAlign() : 0;
  if (align == 0) {
    return 0;
  }
  const std::uint64_t bytes = ms * source_->GetAvgBytesPerSec() / 1000;
  // Rounded down to a whole frame, so that a seek never lands inside one: 333 ms at 176400 bytes
  // per second is 58741, and with 4-byte frames 58740.
  return bytes - bytes % align;
}

// Signed, because the stream's lap arithmetic can go below zero. It rounds towards zero, so 58740
// bytes at 176400 per second give 332 ms, not the 333 they were made from.
std::int64_t CVoiceSoundBuffer::MsOfBytes(std::int64_t bytes) const {
  if (source_ == nullptr) {
    return 0;
  }
  const auto perSecond = static_cast<std::int64_t>(source_->GetBlockAlign() * source_->GetFormat().samplesPerSec);
  return perSecond != 0 ? bytes * 1000 / perSecond : 0;
}

platform::SoundResult CVoiceSoundBuffer::PlayVoice(std::uint32_t flags) {
  platform::SoundResult result = voice_->Play(flags);
  if (result == platform::kSoundBufferLost) {
    voice_->Restore();
    result = voice_->Play(flags);
  }
  return result;
}

// Mute and loop are left alone, so settings made before Open survive it; the volume goes back to
// full.
void CVoiceSoundBuffer::ResetPlayState() {
  startTime_ = 0;
  offset_ = 0;
  endTime_ = 0;
  volume_ = 0;
  frequencyChanged_ = false;
  skipWhenMuted_ = true;
}

void CVoiceSoundBuffer::ReleaseVoice() {
  // Stop needs the voice, so it comes before the reset.
  Stop();
  voice_.reset();
  open_ = false;
}

std::uint32_t CVoiceSoundBuffer::ClockElapsed() const {
  // Unsigned subtraction stays right when the millisecond clock wraps: start 0xFFFFFF00 and now
  // 0x100 give 512.
  const std::uint32_t elapsed = Now() - startTime_;
  return loop_ ? elapsed : std::min<std::uint32_t>(elapsed, endTime_);
}

void CVoiceSoundBuffer::Play() {
  // A paused sound, or a static one that has run out, still has playing_ set, so it needs Resume
  // or Stop before Play has any effect.
  if (voice_ == nullptr || playing_) {
    return;
  }
  PrepareVoiceForPlay();
  playing_ = true;
  paused_ = false;
  startTime_ = Now();
  offset_ = 0;
  endTime_ = length_.load();
  if (!muted_) {
    voice_->SetVolume(volume_);
    StartVoice();
  } else if (!IsSkipMode()) {
    voice_->SetVolume(platform::kVolumeMin);
    StartVoice();
  }
}

void CVoiceSoundBuffer::Stop() {
  if (playing_ && voice_ != nullptr) {
    StopVoice();
  }
  playing_ = false;
  paused_ = false;
}

void CVoiceSoundBuffer::Pause() {
  if (voice_ == nullptr || !playing_ || paused_) {
    return;
  }
  // Read before the halt and before paused_ is set: afterwards GetElapsed would return the old
  // offset, or the end time for a halted static voice.
  offset_ = GetElapsed();
  HaltVoice();
  paused_ = true;
}

void CVoiceSoundBuffer::Resume() {
  if (voice_ == nullptr || !playing_ || !paused_) {
    return;
  }
  // Moves the start back by the time already played, so the clock leaves out the pause.
  startTime_ = Now() - offset_;
  OnResume();
  paused_ = false;
  StartAtOffset();
}

void CVoiceSoundBuffer::PlayFrom(std::uint32_t ms) {
  if (voice_ == nullptr) {
    return;
  }
  // Stored even if BeginPlayFrom refuses, because Resume later starts from this offset.
  offset_ = ms;
  playing_ = true;
  startTime_ = Now() - ms;
  endTime_ = length_.load();
  if (BeginPlayFrom()) {
    StartAtOffset();
  }
}

void CVoiceSoundBuffer::StartAtOffset() {
  if (!muted_) {
    voice_->SetVolume(volume_);
    Resync();
  } else if (!IsSkipMode()) {
    voice_->SetVolume(platform::kVolumeMin);
    Resync();
  }
}

void CVoiceSoundBuffer::Resync() {
  const std::uint32_t length = length_;
  if (length == 0) {
    Stop();
    return;
  }
  std::uint32_t position = 0;
  if (loop_) {
    position = offset_ % length;
  } else {
    // The place inside the last repetition; past its end the seek fails.
    const std::int64_t p = static_cast<std::int64_t>(offset_) - endTime_ + length;
    position = static_cast<std::uint32_t>(std::clamp<std::int64_t>(p, 0, UINT32_MAX));
  }
  if (SeekVoice(position)) {
    StartVoice();
  } else {
    Stop();
  }
}

void CVoiceSoundBuffer::SetMute(bool mute) {
  if (mute == muted_) {
    return;
  }
  muted_ = mute;
  // While stopped or paused only the flag changes; Play or Resume applies it later through the
  // volume or the skipped start.
  if (!playing_ || paused_ || voice_ == nullptr) {
    return;
  }
  if (mute) {
    if (IsSkipMode()) {
      HaltVoice();
    } else {
      voice_->SetVolume(platform::kVolumeMin);
    }
  } else if (IsSkipMode()) {
    // The clock ran on during the mute: muted at 1200 ms for 800 ms, the sound goes on at 2000.
    offset_ = Now() - startTime_;
    Resync();
  } else {
    voice_->SetVolume(volume_);
  }
}

platform::SoundResult CVoiceSoundBuffer::SetVolume(std::int32_t volume) {
  if (voice_ == nullptr) {
    return 1;
  }
  volume_ = volume;
  // The volume is only remembered here, since setting it would make the silently playing voice
  // audible; unmuting applies it.
  if (muted_ && !IsSkipMode()) {
    return platform::kSoundOk;
  }
  return voice_->SetVolume(volume);
}

platform::SoundResult CVoiceSoundBuffer::SetPan(std::int32_t pan) {
  return voice_ != nullptr ? voice_->SetPan(pan) : 1;
}

platform::SoundResult CVoiceSoundBuffer::SetFrequency(std::uint32_t frequency) {
  if (voice_ == nullptr) {
    return 1;
  }
  const platform::SoundResult result = voice_->SetFrequency(frequency);
  // Mode and elapsed time are taken before the flag changes, because GetElapsed may switch between
  // voice and clock with the mode.
  const bool wasSkipMode = IsSkipMode();
  const std::uint32_t elapsed = GetElapsed();
  frequencyChanged_ = source_ == nullptr || frequency != source_->GetFormat().samplesPerSec;
  OnSkipModeChanged(wasSkipMode, elapsed);
  return result;
}

int CVoiceSoundBuffer::SetSkipWhenMuted(bool skip) {
  const bool wasSkipMode = IsSkipMode();
  const std::uint32_t elapsed = GetElapsed();
  skipWhenMuted_ = skip;
  OnSkipModeChanged(wasSkipMode, elapsed);
  return 0;
}

void CVoiceSoundBuffer::OnSkipModeChanged(bool wasSkipMode, std::uint32_t elapsedBefore) {
  const bool skipMode = IsSkipMode();
  // Only a muted sound that is running has to change between voice and clock; in other states the
  // next start picks the mode.
  if (skipMode == wasSkipMode || !playing_ || paused_ || !muted_ || voice_ == nullptr) {
    return;
  }
  if (!skipMode) {
    // From the clock back to a voice that plays silently.
    offset_ = Now() - startTime_;
    voice_->SetVolume(platform::kVolumeMin);
    Resync();
  } else {
    // From the silent voice to the clock, which goes on from where the voice was.
    offset_ = elapsedBefore;
    startTime_ = Now() - elapsedBefore;
    // Unmuting in skip mode restarts the voice without setting its volume, so the real volume has
    // to be back by then.
    voice_->SetVolume(volume_);
    HaltVoice();
  }
}

int CVoiceSoundBuffer::SetLoop(bool loop) {
  if (loop == loop_) {
    return 0;
  }
  const std::uint32_t length = length_;
  if (playing_ && loop_ && length != 0) {
    // The sound ends with the repetition that plays now.
    const std::uint64_t end = (static_cast<std::uint64_t>(GetElapsed()) / length + 1) * length;
    endTime_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, UINT32_MAX));
  }
  // Runs before loop_ changes, so queries made inside the hook still see the old setting.
  OnLoopChanged(loop);
  loop_ = loop;
  return 0;
}

std::int32_t CVoiceSoundBuffer::GetPan() const {
  std::int32_t pan = 0;
  if (voice_ == nullptr || platform::SoundFailed(voice_->GetPan(pan))) {
    // Also the centre position, so a failed read cannot be told from a centred sound.
    return 0;
  }
  return pan;
}

std::uint32_t CVoiceSoundBuffer::GetFrequency() const {
  std::uint32_t frequency = 0;
  if (voice_ == nullptr || platform::SoundFailed(voice_->GetFrequency(frequency))) {
    return 0;
  }
  return frequency;
}
