/*
 * Decodes a whole source into one voice and lets that voice do the playing, with no timer or
 * refill. The shared base decides when to start, halt or seek, and the hooks here turn that into
 * calls on the voice. While a muted sound is skipped the voice is halted, so the play state and
 * elapsed time come from the clock instead of the voice's status.
 */
#include "08-media/buffer/CStaticSoundBuffer.h"

#include <algorithm>

#include "08-media/SoundError.h"
#include "08-media/source/AudioSource.h"

namespace {
constexpr int kStaticSoundBufferFileId = 10199;
}  // namespace

// Must run here: ReleaseVoice stops through virtual hooks, which no longer reach this class once
// the base destructor runs.
CStaticSoundBuffer::~CStaticSoundBuffer() { ReleaseVoice(); }

bool CStaticSoundBuffer::Open(CAudioSource* source) {
  if (!BeginOpen(source)) {
    return false;
  }
  if (length_ == 0) {
    RaiseSoundError(kStaticSoundBufferFileId, 70, 0);
  }
  CreateVoice(source->GetTotalBytes(), {kStaticSoundBufferFileId, 669});
  platform::VoiceLock lock;
  if (!platform::SoundFailed(voice_->Lock(0, 0, platform::kLockEntireBuffer, lock))) {
    const std::size_t first = source->Read(lock.first);
    // A short read is fatal, with the count of bytes actually read as the reported system error.
    if (first < lock.first.size()) {
      RaiseSoundError(kStaticSoundBufferFileId, 721, static_cast<std::uint32_t>(first));
    }
    const std::size_t second = source->Read(lock.second);
    if (second < lock.second.size()) {
      RaiseSoundError(kStaticSoundBufferFileId, 731, static_cast<std::uint32_t>(second));
    }
    voice_->Unlock(lock);
  }
  ResetPlayState();
  open_ = true;
  return true;
}

bool CStaticSoundBuffer::Close() {
  ReleaseVoice();
  return true;
}

bool CStaticSoundBuffer::IsVoicePlaying() const {
  std::uint32_t status = 0;
  return voice_ != nullptr && !platform::SoundFailed(voice_->GetStatus(status)) &&
         (status & platform::kStatusPlaying) != 0;
}

// Leaves the voice's cursor where it is, unlike StopVoice, which also returns it to 0.
void CStaticSoundBuffer::HaltVoice() { voice_->Stop(); }

void CStaticSoundBuffer::StartVoice() { PlayVoice(loop_ ? platform::kPlayLooping : 0); }

bool CStaticSoundBuffer::SeekVoice(std::uint32_t ms) {
  // Only a one-shot can be past its end; false makes Resync stop the sound.
  if (ms >= length_ && !loop_) {
    return false;
  }
  voice_->SetCurrentPosition(static_cast<std::uint32_t>(BytesOfMs(ms)));
  return true;
}

void CStaticSoundBuffer::StopVoice() {
  voice_->Stop();
  voice_->SetCurrentPosition(0);
}

void CStaticSoundBuffer::PrepareVoiceForPlay() { voice_->Stop(); }

bool CStaticSoundBuffer::BeginPlayFrom() {
  voice_->Stop();
  // Clearing the pause makes PlayFrom start a paused sound at once; the stream buffer instead
  // waits for Resume.
  paused_ = false;
  return true;
}

void CStaticSoundBuffer::OnLoopChanged(bool loop) {
  if (voice_ == nullptr) {
    return;
  }
  // The loop flag is passed only with Play, so a running voice must be given Play again.
  if (!IsSkippingWhileMuted() && IsVoicePlaying()) {
    PlayVoice(loop ? platform::kPlayLooping : 0);
  }
  if (!IsPlaying()) {
    playing_ = false;
  }
}

bool CStaticSoundBuffer::IsPlaying() const {
  if (voice_ == nullptr || !playing_ || paused_) {
    return false;
  }
  if (IsSkippingWhileMuted()) {
    return loop_ || GetElapsed() < endTime_;
  }
  return IsVoicePlaying();
}

std::uint32_t CStaticSoundBuffer::GetElapsed() const {
  if (!playing_ || voice_ == nullptr) {
    return 0;
  }
  if (paused_) {
    return offset_;
  }
  // An audible sound whose voice has stopped by itself has reached its end, so the end time is
  // reported.
  if (!muted_ && !IsVoicePlaying()) {
    return endTime_;
  }
  return ClockElapsed();
}

std::uint32_t CStaticSoundBuffer::GetPosition() const {
  const std::uint32_t length = length_;
  // The voice may be halted in this mode, so the place comes from elapsed time: 2500 ms into a
  // 1000 ms loop gives 500.
  if (IsSkipMode()) {
    return length != 0 ? GetElapsed() % length : 0;
  }
  std::uint32_t play = 0;
  std::uint32_t write = 0;
  if (voice_ == nullptr || platform::SoundFailed(voice_->GetCurrentPosition(&play, &write))) {
    return 0;
  }
  return static_cast<std::uint32_t>(std::max<std::int64_t>(MsOfBytes(play), 0));
}
